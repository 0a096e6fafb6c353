// XML tags: reading elements one at a time, the reader's error codes,
// numbers, printing, entities, and that what the writer prints is
// well-formed XML that reads back the same.
#include "base/xml_tag.h"

#include "base/ch_buffer.h"

#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only lends out the text's own storage. A call such as bytes("a") builds a temporary string that
// ends with the full expression, so a callee that needs the bytes later must copy them.
const unsigned char* bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.c_str());
}

// Passes the length explicitly, so zero bytes inside the text count as input instead of ending it.
int readFrom(CQXmlTag& tag, const std::string& text)
{
    return tag.readFrom(bytes(text), static_cast<long>(text.size()));
}

// Converts in two passes, the first only to learn the size. The length -1 means up to the
// terminator, which is counted in n and cut off again at the end. It also means that the text
// stops at the first zero byte.
std::wstring fromUtf8(const std::string& text)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], n);
    // n is 0 when the conversion fails; without the test, n - 1 would turn into a huge size.
    wide.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return wide;
}

// The reverse of fromUtf8, with the same two passes. The local string hides the function bytes
// inside this body.
std::string toUtf8(const wchar_t* text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &bytes[0], n, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return bytes;
}

// Asks the system's XML parser whether a text is well-formed; the message
// says why not.
bool wellFormed(const std::string& xml, std::string& message)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IXMLDOMDocument* doc = nullptr;
    CLSID parser{};
    // The parser is looked up by its registered name, so a system without it is reported through
    // the message instead of looking like bad XML.
    if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &parser)) ||
        FAILED(CoCreateInstance(parser, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                reinterpret_cast<void**>(&doc)))) {
        message = "no XML parser";
        return false;
    }
    doc->put_async(VARIANT_FALSE);
    // loadXML expects a BSTR, which carries its own length, so the text is converted and copied
    // into one that is freed right after the call.
    BSTR text = SysAllocString(fromUtf8(xml).c_str());
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc->loadXML(text, &ok);
    SysFreeString(text);
    if (ok != VARIANT_TRUE) {
        // The reason is a BSTR handed to the caller, and the error object carries a reference, so
        // both are given back here. SysFreeString accepts null, which covers the case where no
        // reason was supplied.
        IXMLDOMParseError* error = nullptr;
        BSTR reason = nullptr;
        if (SUCCEEDED(doc->get_parseError(&error)) && error && SUCCEEDED(error->get_reason(&reason)) && reason)
            message = toUtf8(reason);
        SysFreeString(reason);
        if (error)
            error->Release();
    }
    // The document has to be released before COM is shut down for this thread.
    doc->Release();
    CoUninitialize();
    return ok == VARIANT_TRUE;
}

} // namespace

// Pins the result codes with their side effects. In these rows -1 means no element was found, -4 a
// bad declaration, -5 a bad attribute, -6 a start tag with nothing but white space after it, and
// -3 other faults in the element, such as a missing end tag.
TEST(QXmlTag, ReadsOneElement)
{
    // After an error, name and attributes hold what was read up to that point: in the row with a
    // bare y, the name r and the one attribute x remain. The content is empty after every failure.
    struct Case {
        std::string text;
        int result;
        const wchar_t* name;
        const char* content;
        int attributes;
    };
    // The reader is narrower than XML in places: values in single quotes, comments in the content
    // and a DOCTYPE are refused. It is looser in others: the end tag may differ in case, and text
    // before or after the element is ignored. Nested elements of the same name are counted, so the
    // first </a> doesn't end the outer a. White space around the content is trimmed.
    const Case cases[] = {
        {"<a x=\"1\" y=\"two\">text</a>", 0, L"a", "text", 2},
        {"<a/>", 0, L"a", "", 0},
        {"<a></a>", 0, L"a", "", 0},
        {"<A>1</a>", 0, L"A", "1", 0},
        {"  lead <a>\r\n  two words \t\n</a> trail", 0, L"a", "two words", 0},
        {"<a x = \"1\" / >", 0, L"a", "", 1},
        {"<a><a>x</a></a>", 0, L"a", "<a>x</a>", 0},
        {"<a><b>1</b><c/></a>", 0, L"a", "<b>1</b><c/>", 0},
        {"<?xml version=\"1.0\"?><?other stuff?>\n<r>v</r>", 0, L"r", "v", 0},
        {"no tag at all", -1, L"", "", 0},
        {"<?xml version=\"1.0\"?> nothing", -1, L"", "", 0},
        {"<r><!-- note --><b/></r>", -3, L"r", "", 0},
        {"<!DOCTYPE r><r/>", -3, L"", "", 0},
        {"<1a/>", -3, L"", "", 0},
        {"<a/x>", -3, L"a", "", 0},
        {"<a>text", -3, L"a", "", 0},
        {"<a>text</a", -3, L"a", "", 0},
        {"<a>", -6, L"a", "", 0},
        {"<a>   ", -6, L"a", "", 0},
        {"<?xml version=\"1.0\" ?", -4, L"", "", 0},
        {"<?xml version='1.0'?><r/>", -4, L"", "", 0},
        {"<?1?><r/>", -4, L"", "", 0},
        {"<r x='1'/>", -5, L"r", "", 0},
        {"<r x=\"1\" y/>", -5, L"r", "", 1},
        {"<r x=\"1/>", -5, L"r", "", 0},
        {"<r x=\"1\" %>", -5, L"r", "", 1},
    };
    for (const auto& c : cases) {
        CQXmlTag tag;
        EXPECT_EQ(readFrom(tag, c.text), c.result) << c.text;
        EXPECT_STREQ(tag.tagName(), c.name) << c.text;
        EXPECT_STREQ(tag.dataSz(), c.content) << c.text;
        EXPECT_EQ(tag.nAttributes(), c.attributes) << c.text;
        // Reading leaves the position for children at the start, after a failure as well.
        EXPECT_EQ(tag.curPos(), 0) << c.text;
    }
}

// Checks the limits from both sides where they are tested: 99 bytes for a value, 100 for an
// attribute name and 199 for an element name. Too long an attribute gives -5, too long an element
// name -3; nothing is silently shortened.
TEST(QXmlTag, AttributesHaveLimits)
{
    CQXmlTag tag;
    std::string value99(99, 'v');
    ASSERT_EQ(readFrom(tag, "<a big=\"" + value99 + "\" n=\"2,5\" Key=\"k\"/>"), 0);
    EXPECT_EQ(toUtf8(tag.attValue(L"big")), value99);
    EXPECT_EQ(tag.attributeIndex(L"KEY"), 2) << "names ignore case";
    EXPECT_STREQ(tag.attNameAt(2), L"Key");
    // The element has attributes 0 to 2, so 3 is the first index past the end. Out of range gives
    // an empty text, not a null pointer.
    EXPECT_STREQ(tag.attValueAt(3), L"");
    EXPECT_STREQ(tag.attNameAt(-1), L"");
    EXPECT_STREQ(tag.attValue(L"missing"), L"");
    // Starts with old text to show that a missing attribute empties the target as well as
    // returning false.
    CWsz value(L"stale");
    EXPECT_FALSE(tag.getAttValue(L"missing", value));
    EXPECT_STREQ(value.wsz(), L"");
    EXPECT_TRUE(tag.getAttValue(L"key", value));
    EXPECT_STREQ(value.wsz(), L"k");
    // A comma is accepted as decimal sign, so 2,5 reads as 2.5. The start value 9 shows that a
    // failed read sets the number to 0 instead of leaving it.
    double number = 9;
    EXPECT_TRUE(tag.getAttValue(L"n", number));
    EXPECT_DOUBLE_EQ(number, 2.5);
    EXPECT_FALSE(tag.getAttValue(L"key", number));
    EXPECT_EQ(number, 0.0);
    float single = 9;
    EXPECT_TRUE(tag.getAttValueAt(1, single));
    EXPECT_FLOAT_EQ(single, 2.5f);
    EXPECT_FALSE(tag.getAttValueAt(7, single));

    EXPECT_EQ(readFrom(tag, "<a big=\"" + std::string(100, 'v') + "\"/>"), -5) << "a value of 100 bytes";
    EXPECT_EQ(readFrom(tag, "<a " + std::string(100, 'n') + "=\"1\"/>"), 0) << "a name of 100 bytes";
    EXPECT_EQ(readFrom(tag, "<a " + std::string(101, 'n') + "=\"1\"/>"), -5) << "a name of 101 bytes";
    EXPECT_EQ(readFrom(tag, "<" + std::string(199, 'e') + "/>"), 0);
    EXPECT_EQ(readFrom(tag, "<" + std::string(200, 'e') + "/>"), -3);
}

// getNextTag returns 0 for each child and 1 once none is left, passing over the text in between.
// Callers must loop while it is 0 and can tell a normal end from the negative error codes.
TEST(QXmlTag, ReadsChildrenOneAfterAnother)
{
    CQXmlTag root;
    ASSERT_EQ(readFrom(root, "<list>note <item n=\"1\">one</item> text <item n=\"2\"/><last>x</last></list>"), 0);
    std::vector<std::wstring> names;
    CQXmlTag child;
    int result;
    while ((result = root.getNextTag(child)) == 0)
        names.push_back(child.tagName());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"item", L"item", L"last"}));
    EXPECT_EQ(child.tagName(), std::wstring()) << "no tag left empties the child";

    // The loop has already gone past this element, yet findTag finds it, because it searches from
    // the start and ignores case. It also sets the position back, so mixing it into a getNextTag
    // loop would begin that loop again.
    EXPECT_EQ(root.findTag(L"LAST", child), 0);
    EXPECT_STREQ(child.dataSz(), "x");
    EXPECT_EQ(root.curPos(), 0);
    ASSERT_EQ(root.getNextTag(child), 0) << "after findTag reading starts again";
    EXPECT_STREQ(child.attValue(L"n"), L"1");
    EXPECT_EQ(root.findTag(L"missing", child), -1);
    EXPECT_STREQ(child.tagName(), L"");

    CQXmlTag nested;
    // The child has the same name as its parent. Reading it must yield the inner element, not the
    // outer one once more.
    ASSERT_EQ(readFrom(nested, "<a><a>x</a></a>"), 0);
    ASSERT_EQ(nested.getFirstTag(child), 0);
    EXPECT_STREQ(child.dataSz(), "x");
    EXPECT_EQ(nested.getNextTag(child), 1);

    CQXmlTag text;
    text.setTagName(bytes("t"));
    text.setData(bytes("only text"), 9);
    EXPECT_EQ(text.getFirstTag(child), 1) << "text without '<' has no children";
    CQXmlTag unclosed;
    // While reading r, only tags named r are matched, so the unclosed b goes unnoticed. It fails
    // only when it is read as a child itself, with -6 since nothing follows it.
    ASSERT_EQ(readFrom(unclosed, "<r><b></r>"), 0) << "other names are passed over";
    EXPECT_STREQ(unclosed.dataSz(), "<b>");
    EXPECT_EQ(unclosed.getFirstTag(child), -6);
}

// Three sources decide how bytes become text: a declaration in the input wins, otherwise the tag
// keeps the set chosen for it, and without either it is UTF-8.
TEST(QXmlTag, DeclarationChoosesTheCharacterSet)
{
    CQXmlTag tag;
    ASSERT_EQ(readFrom(tag, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><r a=\"k\xe4yr\xe4\">\xe4</r>"), 0);
    EXPECT_STREQ(tag.attValue(L"a"), L"k\u00e4yr\u00e4");
    CWsz content;
    tag.getDataWsz(content, false);
    EXPECT_STREQ(content.wsz(), L"\u00e4");
    CQXmlTag child;
    // The new content is 8 bytes: three for the start tag, one for the letter and four for the end
    // tag. It has no declaration, so the child can read \xf6 correctly only by taking over the
    // parent's set.
    tag.setData(bytes("<c>\xf6</c>"), 8);
    ASSERT_EQ(tag.getFirstTag(child), 0);
    child.getDataWsz(content, false);
    EXPECT_STREQ(content.wsz(), L"\u00f6") << "children take the parent's character set";

    CQXmlTag utf8;
    ASSERT_EQ(readFrom(utf8, "<r a=\"k\xc3\xa4yr\xc3\xa4\"/>"), 0);
    EXPECT_STREQ(utf8.attValue(L"a"), L"k\u00e4yr\u00e4") << "UTF-8 without a declaration";
    // The tag is set to the other character set first, so the next read succeeds only if the
    // declaration overrides it.
    utf8.setCharSet_ISO_8859_1();
    ASSERT_EQ(readFrom(utf8, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"\xc3\xa4\"/>"), 0);
    EXPECT_STREQ(utf8.attValue(L"a"), L"\u00e4");
    CQXmlTag latin;
    latin.setCharSet_ISO_8859_1();
    ASSERT_EQ(readFrom(latin, "<r a=\"\xe4\"/>"), 0);
    EXPECT_STREQ(latin.attValue(L"a"), L"\u00e4") << "without a declaration the tag keeps its own";
}

// The whole content must be a number: an optional minus, digits and at most one point or comma.
// Blanks, exponents and the 32-digit row are refused. For the int version, a half goes to the
// lower number, so 1,5 gives 1 and -1.5 gives -2.
TEST(QXmlTag, ReadsNumbers)
{
    struct Case {
        const char* content;
        bool ok;
        double value;
        int whole;
    };
    const Case cases[] = {
        {"2.9996", true, 2.9996, 3},
        {"-1.5", true, -1.5, -2},
        {"1,5", true, 1.5, 1},
        {"42", true, 42, 42},
        {" 5", false, 0, 0},
        {"5 ", false, 0, 0},
        {"1.2.3", false, 0, 0},
        {"--1", false, 0, 0},
        {"1e5", false, 0, 0},
        {"-", false, 0, 0},
        {"", false, 0, 0},
        {"12345678901234567890123456789012", false, 0, 0},
    };
    for (const auto& c : cases) {
        CQXmlTag tag;
        tag.setData(bytes(c.content), static_cast<long>(strlen(c.content)));
        // 99 is the result of no row, so a refused text must really set the target to 0.
        double value = 99;
        int whole = 99;
        float single = 99;
        EXPECT_EQ(tag.getDataValue(value), c.ok) << c.content;
        EXPECT_DOUBLE_EQ(value, c.value) << c.content;
        EXPECT_EQ(tag.getDataValue(whole), c.ok) << c.content;
        EXPECT_EQ(whole, c.whole) << c.content;
        EXPECT_EQ(tag.getDataValue(single), c.ok) << c.content;
        EXPECT_FLOAT_EQ(single, static_cast<float>(c.value)) << c.content;
    }
}

// The same buffer is used throughout, so each call must replace the earlier output, not add to it.
// An element without data is printed in the short form.
TEST(QXmlTag, PrintsOneElement)
{
    CQXmlTag tag;
    CChBuffer out;
    EXPECT_FALSE(tag.getObjectSz(out)) << "no name";
    tag.setTagName(bytes("a"));
    EXPECT_TRUE(tag.getObjectSz(out));
    EXPECT_STREQ(out.text(), "<a/>");
    tag.addAttribute(bytes("x"), bytes("1"));
    // An attribute without a name is left out when printing, while one with an empty value is
    // kept. It is still stored, which is why copying the attributes below gives 3 although only
    // two are printed.
    tag.addAttribute(bytes(""), bytes("dropped"));
    tag.addAttribute(bytes("empty"), bytes(""));
    EXPECT_TRUE(tag.getObjectSz(out));
    EXPECT_STREQ(out.text(), "<a x=\"1\" empty=\"\"/>");
    tag.setData(bytes("5"), 1);
    EXPECT_TRUE(tag.getObjectSz(out));
    EXPECT_STREQ(out.text(), "<a x=\"1\" empty=\"\">5</a>");

    // A copy owns its data: changing it must leave the original at 5.
    CQXmlTag copy(tag);
    copy.setData(bytes("6"), 1);
    EXPECT_TRUE(copy.getObjectSz(out));
    EXPECT_STREQ(out.text(), "<a x=\"1\" empty=\"\">6</a>");
    EXPECT_STREQ(tag.dataSz(), "5");
    CQXmlTag other;
    other.setTagName(bytes("b"));
    other.copyAttributesFrom(tag);
    EXPECT_EQ(other.nAttributes(), 3);
    other.resetAttributes();
    other.resetData();
    EXPECT_TRUE(other.getObjectSz(out));
    EXPECT_STREQ(out.text(), "<b/>");
    // A null pointer with a length is refused, but a length of 0 is a valid way to set empty data,
    // whatever the pointer refers to.
    EXPECT_FALSE(other.setData(nullptr, 3));
    EXPECT_TRUE(other.setData(bytes("x"), 0));
    EXPECT_STREQ(other.dataSz(), "");
}

TEST(QXmlTag, EscapesAndEntities)
{
    struct Case {
        const wchar_t* plain;
        const wchar_t* escaped;
    };
    // Each row must survive the way there and back. Line ends are escaped as well, because an XML
    // parser would otherwise turn a carriage return and line feed into a single line feed; tabs
    // and letters outside ASCII stay as they are.
    const Case table[] = {
        {L"<", L"&lt;"}, {L">", L"&gt;"}, {L"&", L"&amp;"}, {L"'", L"&apos;"}, {L"\"", L"&quot;"},
        {L"\r", L"&#xD;"}, {L"\n", L"&#xA;"}, {L"a\tb \u00e4", L"a\tb \u00e4"},
        {L"if a<b && c>\"d\"\r\n", L"if a&lt;b &amp;&amp; c&gt;&quot;d&quot;&#xD;&#xA;"},
    };
    for (const auto& c : table) {
        CWsz text(c.plain);
        CQXmlTag::buildEscapes(text);
        EXPECT_STREQ(text.wsz(), c.escaped);
        CQXmlTag::undoEscapes(text);
        EXPECT_STREQ(text.wsz(), c.plain);
    }

    // These rows run only through undoEscapes, since buildEscapes wouldn't produce most of these
    // spellings. Names must match in case, hex digits and the x need not. References to 0, to
    // surrogates or beyond 0x10FFFF, and those without digits or semicolon, stay as written.
    // Decoding makes one pass: &amp;lt; becomes &lt; and is not decoded again.
    const Case entities[] = {
        {L"<a> && \t", L"&lt;a&gt; &amp;&amp; &#x9;"},
        {L"&LT;", L"&LT;"},
        {L"\r\r\n\n", L"&#xd;&#Xd;&#xa;&#XA;"},
        {L"A\u00e4\u20ac", L"&#65;&#228;&#x20AC;"},
        {L"\U0001F600", L"&#x1F600;"},
        {L"&#0; &#xD800; &#x110000; &#xZ; &#; &#12 &amp", L"&#0; &#xD800; &#x110000; &#xZ; &#; &#12 &amp"},
        {L"&&lt;", L"&&amp;lt;"},
    };
    for (const auto& c : entities) {
        CWsz text(c.escaped);
        CQXmlTag::undoEscapes(text);
        EXPECT_STREQ(text.wsz(), c.plain) << c.escaped;
    }
}

// Builds a list from escaped values, has the system's parser judge it and then reads it back with
// CQXmlTag. The outside parser matters, because a writer and reader sharing the same mistake would
// still agree with each other.
TEST(QXmlTag, WrittenXmlIsWellFormedAndReadsBack)
{
    const wchar_t* const values[] = {L"plain", L"a<b>&c", L"quote \" and 'apostrophe'", L"two\r\nlines",
                                     L"k\u00e4yr\u00e4 \u20ac", L""};
    CQXmlTag list;
    list.setTagName(bytes("items"));
    std::string children;
    for (const wchar_t* value : values) {
        // Data is written as given, which is what lets the printed items become the content of the
        // list. Plain text must therefore be escaped before it is stored, or a<b would be read as
        // markup.
        CWsz escaped(value);
        CQXmlTag::buildEscapes(escaped);
        std::string utf8 = toUtf8(escaped.wsz());
        CQXmlTag item;
        item.setTagName(bytes("item"));
        ASSERT_TRUE(item.addAttribute(bytes("value"), bytes(utf8)));
        item.setData(bytes(utf8), static_cast<long>(utf8.size()));
        CChBuffer printed;
        ASSERT_TRUE(item.getObjectSz(printed));
        children += printed.text();
    }
    list.setData(bytes(children), static_cast<long>(children.size()));
    CChBuffer document;
    ASSERT_TRUE(list.getObjectSz(document));
    // getObjectSz prints just the element, so the declaration is put in front by hand.
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + document.text();
    std::string why;
    EXPECT_TRUE(wellFormed(xml, why)) << why << "\n" << xml;

    CQXmlTag read;
    ASSERT_EQ(readFrom(read, xml), 0);
    CQXmlTag item;
    size_t n = 0;
    while (read.getNextTag(item) == 0) {
        // Stops before values is read past its end if the reader finds more items than were
        // written. The count after the loop covers the opposite case.
        ASSERT_LT(n, sizeof values / sizeof values[0]);
        CWsz value;
        ASSERT_TRUE(item.getAttValue(L"value", value));
        // Attribute values come back still escaped and need this call, whereas getDataWsz undoes
        // the escapes itself when its second argument is true.
        CQXmlTag::undoEscapes(value);
        EXPECT_STREQ(value.wsz(), values[n]);
        CWsz content;
        item.getDataWsz(content, true);
        EXPECT_STREQ(content.wsz(), values[n]);
        ++n;
    }
    EXPECT_EQ(n, sizeof values / sizeof values[0]);

    std::string notXml = "<a x=\"1\"><b></a>";
    EXPECT_FALSE(wellFormed(notXml, why)) << "the check itself can fail";
}

// Damaged input: every cut of a document and bytes changed at random give
// one of the reader's codes, and walking the children always ends.
TEST(QXmlTag, DamagedTextGivesAnErrorCode)
{
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root a=\"1\" b=\"x&amp;y\">\n"
        "  <item n=\"1\">one</item>\n  <item n=\"2\"><sub>k\xc3\xa4</sub></item>\n  <empty/>\n</root>\n";
    // Children are walked even if the read failed, since a tag in that state must also come to an
    // end. The text is far too short to hold 1000 elements, so reaching that limit means the
    // position no longer advances.
    auto walk = [](const std::string& text) {
        CQXmlTag tag;
        int result = tag.readFrom(bytes(text), static_cast<long>(text.size()));
        EXPECT_TRUE(result == 0 || result == -1 || (result <= -3 && result >= -6)) << result << " for " << text;
        CQXmlTag child;
        int steps = 0;
        while (tag.getNextTag(child) == 0 && steps < 1000)
            ++steps;
        EXPECT_LT(steps, 1000);
    };
    // The upper bound is included, so the cuts run from the empty text to the whole document.
    for (size_t cut = 0; cut <= document.size(); ++cut)
        walk(document.substr(0, cut));
    // A fixed start value makes each run damage the same bytes, so a failure can be repeated.
    unsigned state = 7;
    const char replacements[] = {'<', '>', '/', '"', '=', '?', ' ', '\0', 'a', '\xff'};
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = document;
        for (int k = 0; k < 3; ++k) {
            // Unsigned arithmetic wraps by definition, so the overflow here is intended. The low
            // bits of such a generator repeat after few steps, hence the shifts below.
            state = state * 1103515245u + 12345u;
            size_t at = (state >> 8) % damaged.size();
            // The positions may coincide, so a round changes up to three bytes. The zero byte
            // among the replacements doesn't shorten the text, because readFrom is given the
            // length.
            damaged[at] = replacements[(state >> 20) % sizeof replacements];
        }
        walk(damaged);
    }
}
