// Host scripts: a line-oriented way of driving the test host from a file.
#include "qd_test_host.h"

#include <sstream>

namespace qdhost {
namespace {

// Interprets a host script line by line against a test host of its own and collects the output
// text. Each command reads its operands from the rest of its line and acts on the current
// instance, which is the newest one until "select" picks another. A command that returns false
// ends the run, whereas a failed expectation only adds a line and the script goes on. The
// callbacks are written after the last command, so error and failure lines stand before them.
class ScriptRun {
public:
    std::string run(const std::string& script)
    {
        std::istringstream lines(script);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            // Blank and comment lines count too, so the number in an error message is the line's
            // place in the script.
            ++number;
            const size_t hash = line.find('#');
            if (hash != std::string::npos)
                line.erase(hash);
            std::istringstream words(line);
            std::string command;
            if (!(words >> command))
                continue;
            if (!step(command, words)) {
                out_ << "error: line " << number << "\n";
                break;
            }
        }
        // Also reached after an error, so the calls made up to the failing line are still
        // reported.
        for (const Call& c : host_.calls())
            out_ << "call " << numberOf(c.handle) << " " << c.code << " " << c.p1 << " " << c.p2 << "\n";
        return out_.str();
    }

private:
    // Instances are matched only when the output is written, so a callback sent while its instance
    // was being created still gets that instance's number; -1 marks a handle that was never added
    // to the list.
    int numberOf(qd_handle_type* h) const
    {
        for (size_t i = 0; i < instances_.size(); ++i)
            if (instances_[i] == h)
                return static_cast<int>(i);
        return -1;
    }

    // Null until the first instance exists, since index 0 is then past the end of the list.
    qd_handle_type* current() const { return current_ < instances_.size() ? instances_[current_] : nullptr; }

    bool add(qd_handle_type* h)
    {
        if (!h)
            return false;
        // Gives each new instance the view in which one unit is one pixel, so script coordinates
        // serve for lines and clicks alike.
        TestHost::pixelView(h);
        instances_.push_back(h);
        current_ = instances_.size() - 1;
        return true;
    }

    // Runs one command; false for an unknown command, missing numbers or no instance to drive.
    bool step(const std::string& c, std::istringstream& w)
    {
        long a = 0, b = 0, x = 0, y = 0;
        // Here a and b take the position and x and y the size, unlike in the input commands below.
        if (c == "control")
            return (w >> a >> b >> x >> y) && add(host_.addControl(a, b, x, y));
        if (c == "windowless")
            return (w >> a >> b) && add(host_.addWindowless(a, b));
        if (c == "select") {
            if (!(w >> a) || a < 0 || static_cast<size_t>(a) >= instances_.size())
                return false;
            current_ = static_cast<size_t>(a);
            return true;
        }
        // Stands before the check for an instance, so answers can be set ahead of the first
        // control and apply to callbacks sent during its creation.
        if (c == "answer" || c == "accept" || c == "refuse" || c == "undo") {
            if (!(w >> a))
                return false;
            if (c == "answer" && !(w >> b))
                return false;
            // "accept" stores 0, "refuse" and "undo" both store 1, and "answer 7 3" stores 3 for
            // code 7.
            host_.answer(a, c == "answer" ? b : c == "accept" ? 0 : 1);
            return true;
        }
        qd_handle_type* h = current();
        if (!h)
            return false;
        if (c == "line") {
            if (!(w >> a >> b >> x >> y))
                return false;
            long flags = 0;
            // The flags are optional: a failed read leaves 0, and its result is not tested.
            w >> flags;
            return TestHost::addLine(h, a, b, x, y, static_cast<uint32_t>(flags)) > 0;
        }
        if (c == "enable") {
            unsigned long mask = 0;
            // The mask is read as hexadecimal, so "enable 1F" passes 31. The setting ends with
            // this line's stream and does not affect later numbers.
            return (w >> std::hex >> mask) && qd_enable_fnc(h, static_cast<uint32_t>(mask)) == 0;
        }
        if (c == "expect-selected") {
            std::vector<int32_t> expected;
            // Reads to the end of the line; without any number the selection is expected to be
            // empty.
            while (w >> a)
                expected.push_back(static_cast<int32_t>(a));
            std::vector<int32_t> ids(static_cast<size_t>(qd_selset_get_n(h)));
            qd_selset_get_ids(h, ids.data(), static_cast<int>(ids.size()));
            // Compares the order as well as the ids: a selection of 2, 1 fails against "1 2".
            if (ids != expected)
                out_ << "failed: expect-selected\n";
            return true;
        }
        // The commands below post messages and need a window; "escape" calls the control directly,
        // so it also works on a window-less instance.
        if (!qd_hwnd(h) && c != "escape")
            return false;
        if (c == "click" || c == "dblclick" || c == "rclick" || c == "mclick" || c == "move") {
            if (!(w >> x >> y))
                return false;
            std::string modifier;
            // Without a modifier the read fails and no key flag is set; a word other than "shift"
            // has the same effect.
            const WPARAM keys = (w >> modifier) && modifier == "shift" ? MK_SHIFT : 0;
            if (c == "click")
                host_.leftClick(h, x, y, keys);
            else if (c == "dblclick")
                host_.leftDoubleClick(h, x, y, keys);
            else if (c == "rclick") {
                host_.rightPress(h, x, y, keys);
                host_.rightRelease(h, x, y, keys);
            } else if (c == "mclick") {
                host_.middlePress(h, x, y, keys);
                host_.middleRelease(h, x, y, keys);
            } else {
                host_.move(h, x, y, keys);
            }
            return true;
        }
        if (c == "drag") {
            if (!(w >> a >> b >> x >> y))
                return false;
            host_.leftDrag(h, a, b, x, y);
            return true;
        }
        if (c == "key") {
            if (!(w >> a))
                return false;
            host_.keyDown(h, static_cast<WPARAM>(a));
            host_.keyUp(h, static_cast<WPARAM>(a));
            return true;
        }
        if (c == "char") {
            std::string text;
            if (!(w >> text) || text.size() != 1)
                return false;
            // Widened through unsigned char so that a byte from 0x80 up becomes 128 to 255 and not
            // a negative value.
            host_.character(h, static_cast<wchar_t>(static_cast<unsigned char>(text[0])));
            return true;
        }
        if (c == "wheel")
            return (w >> a >> x >> y) ? (host_.wheel(h, a, x, y), true) : false;
        if (c == "command")
            return (w >> a) ? (host_.command(h, a), true) : false;
        if (c == "escape")
            return qd_cancel(h) == 0;
        return false;
    }

    TestHost host_;
    std::vector<qd_handle_type*> instances_;
    size_t current_ = 0;
    std::ostringstream out_;
};

} // namespace

std::string runScript(const std::string& script)
{
    // The host lives in this temporary, which is destroyed after the text has been built, so
    // callbacks sent during its teardown are not in the output.
    return ScriptRun().run(script);
}

} // namespace qdhost
