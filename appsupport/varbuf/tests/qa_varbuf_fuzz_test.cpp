// Garbage design-data texts (random bytes, items without "=", long runs of
// separators, items over 299 characters) never make a finder or a parameter
// function read or write past its buffers. Every text and every output sits
// at the end of a guarded buffer, so one byte too far faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <random>
#include <string>

#include "guarded_buffer.h"
#include "varbuf/qa_accessory.h"
#include "varbuf/qa_params.h"
#include "varbuf/qa_propar.h"
#include "varbuf/qa_varbuf.h"

namespace qa_varbuf_fuzz_detail {

using tavapi_test::GuardedBuffer;

// One seeded generator feeds every draw, so a fixed seed gives the same run of texts on the same
// standard library. Adding, removing or moving a draw changes all texts after it. seed() builds a
// plausible text and mutate() then damages it.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    // Both ends are inclusive, and low must not exceed high.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A well-formed text like the round trips write: pairs, maybe accessories.
    std::string seed()
    {
        std::string text;
        const int pairs = between(1, QA_PROPAR_SLOTS);
        for (int i = 0; i < pairs; ++i)
            text += (i ? "|" : "") + word(between(1, 4)) + "=" + word(between(1, 10));
        if (between(0, 1))
            text += "|AC=" + word(between(1, 9)) + "," + word(between(1, 12));
        return text;
    }

    // No step puts in a zero byte, so text.size() stays equal to the C string length. The test
    // relies on that when it sizes its buffers.
    std::string mutate(std::string text)
    {
        const int steps = between(1, 4);
        for (int i = 0; i < steps; ++i) {
            // The position may equal text.size(), which insert and erase accept as the end. Case 0
            // indexes a byte instead and wraps it: position 5 in a 5-byte text changes byte 0.
            const size_t at = static_cast<size_t>(between(0, static_cast<int>(text.size())));
            switch (between(0, 5)) {
            case 0: // one byte anything but zero
                if (!text.empty())
                    text[at % text.size()] = static_cast<char>(between(1, 255));
                break;
            case 1: // a run of separators, up to a thousand
                text.insert(at, static_cast<size_t>(between(1, 1000)), "|,= "[between(0, 3)]);
                break;
            case 2: // an item over 299 characters
                text.insert(at, word(between(1, 4)) + "=" + std::string(static_cast<size_t>(between(280, 700)), 'v'));
                break;
            case 3:
                text.erase(at, static_cast<size_t>(between(0, 20)));
                break;
            case 4: // items without "="
                text.insert(at, "|" + word(between(1, 30)) + "|");
                break;
            default:
                // begin() is taken again for each byte, because an insert may move the storage and
                // invalidate older iterators.
                for (int n = between(1, 40); n > 0; --n)
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(between(1, 255)));
                break;
            }
        }
        return text;
    }

    std::string word(int length)
    {
        static const char letters[] = "ACLWHacl0123456789-/.";
        std::string w;
        // The array has 21 letters and a terminator, so sizeof is 22 and the last index drawn is
        // 20. The terminator is never picked.
        for (int i = 0; i < length; ++i)
            w += letters[between(0, sizeof letters - 2)];
        return w;
    }

private:
    std::mt19937 random_;
};

// Checks the finder's contract for a max of at least 1: a result of 1 goes with a value that is
// not empty, and every other result with an empty output.
void expectFoundWithin(const std::string& text, const char* key, int max)
{
    GuardedBuffer source(text);
    GuardedBuffer out(static_cast<size_t>(max));
    const int result = qa_varbuf_find_sz(source.data(), key, out.data(), max);
    ASSERT_TRUE(result >= -2 && result <= 1) << result;
    // strnlen returns max when it meets no terminator, so the next check fails on unterminated
    // output. With max 1 only an empty output passes, and so the result cannot be 1.
    const size_t length = strnlen(out.data(), static_cast<size_t>(max));
    ASSERT_LT(length, static_cast<size_t>(max));
    EXPECT_EQ(length > 0, result == 1);
}

void expectSaneBlock(const ombr_methoddatatype& block)
{
    // Packed fields are copied out: a reference to one may be misaligned.
    const int count = block.nparams;
    // These two checks must be fatal: the count bounds the loop below, and a wrong one would index
    // past the parameter array.
    ASSERT_GE(count, 0);
    ASSERT_LE(count, QA_PROPAR_SLOTS);
    for (int i = 0; i < count; ++i) {
        EXPECT_LE(strnlen(block.params[i].key, sizeof block.params[i].key), static_cast<size_t>(QA_PROPAR_KEY_MAX));
        EXPECT_LE(strnlen(block.params[i].value, sizeof block.params[i].value),
                  static_cast<size_t>(QA_PROPAR_VALUE_MAX));
    }
    EXPECT_LT(strnlen(block.accessories, sizeof block.accessories), sizeof block.accessories);
}

// Each of the 1500 rounds feeds one damaged text to the finders, the block functions and the
// writer. A fatal check in a helper ends only that helper, so the round goes on.
TEST(DesignDataTextFuzz, MutatedTextsStayWithinTheirBuffers)
{
    Mutator m(6363);
    const int maxima[] = {1, 2, 11, 100, 300};
    for (int round = 0; round < 1500; ++round) {
        const std::string text = m.mutate(m.seed());
        SCOPED_TRACE(round);

        const std::string key = m.word(m.between(1, 4));
        for (int max : maxima)
            expectFoundWithin(text, key.c_str(), max);
        expectFoundWithin(text, "AC", 301);

        GuardedBuffer source(text);
        int16_t s = 0;
        float f = 0;
        gwdate d = {};
        // Only the upper limit is checked, since a negative result is a normal answer to garbage.
        // For the date finder success is 0, so its limit is one lower.
        EXPECT_LE(qa_varbuf_find_sho(source.data(), key.c_str(), &s), 1);
        EXPECT_LE(qa_varbuf_find_flo(source.data(), key.c_str(), &f), 1);
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_LE(qa_varbuf_find_date(source.data(), key.c_str(), &d), 0);
        EXPECT_GE(qa_is_accessory_set_sz(source.data(), key.c_str()), 0);

        GuardedBuffer blockBytes(sizeof(ombr_methoddatatype));
        // The block is built in place at the guarded end and starts zeroed, so a parser that
        // writes past it faults.
        auto* block = new (blockBytes.data()) ombr_methoddatatype{};
        const int filled = qa_varbuf_write_md_params(block, source.data());
        EXPECT_TRUE(filled == 0 || filled == -2) << filled;
        expectSaneBlock(*block);

        // The random size makes the rebuild meet both buffers that are too small and ones with
        // room; the output must be terminated either way.
        const int size = m.between(1, 800);
        GuardedBuffer rebuilt(static_cast<size_t>(size));
        EXPECT_GE(qa_varbuf_write_params(block, rebuilt.data(), size), -2);
        EXPECT_LT(strnlen(rebuilt.data(), static_cast<size_t>(size)), static_cast<size_t>(size));

        // The text cut in three as base, extended and accessory texts.
        const size_t cut1 = static_cast<size_t>(m.between(0, static_cast<int>(text.size())));
        // Drawing from cut1 upwards keeps cut2 - cut1 from wrapping below zero. Parts may be
        // empty: cuts 4 and 4 in a text of 10 give lengths 4, 0 and 6.
        const size_t cut2 = static_cast<size_t>(m.between(static_cast<int>(cut1), static_cast<int>(text.size())));
        GuardedBuffer base(text.substr(0, cut1));
        GuardedBuffer extended(text.substr(cut1, cut2 - cut1));
        GuardedBuffer accessory(text.substr(cut2));
        const int max = maxima[m.between(0, 4)];
        GuardedBuffer value(static_cast<size_t>(max));
        const int found = qa_find_ext_param_value(base.data(), extended.data(), accessory.data(), key.c_str(),
                                                  value.data(), max);
        EXPECT_TRUE(found >= -2 && found <= 1) << found;
        EXPECT_LT(strnlen(value.data(), static_cast<size_t>(max)), static_cast<size_t>(max));
        // The three parts together are as long as the text; two separators and the terminator make
        // up the 3 extra bytes.
        GuardedBuffer joined(text.size() + 3);
        qa_ext_params_to_szv(base.data(), extended.data(), accessory.data(), joined.data());
        EXPECT_LE(std::strlen(joined.data()), text.size() + 2);

        // With no spare bytes drawn, the buffer is exactly full before the writer starts. The
        // writer is given the whole size, not the space left.
        const size_t room = text.size() + 1 + static_cast<size_t>(m.between(0, 40));
        GuardedBuffer appended(room);
        std::memcpy(appended.data(), text.c_str(), text.size() + 1);
        const int written = qa_varbuf_write_sz(appended.data(), key.c_str(), text.c_str(), static_cast<int32_t>(room));
        EXPECT_TRUE(written >= -2 && written <= 0) << written;
        EXPECT_LT(strnlen(appended.data(), room), room);
    }
}

} // namespace qa_varbuf_fuzz_detail
