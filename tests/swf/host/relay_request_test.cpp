// The parameters of a relayed request and the base an address is read against.
#include "swf/host/relay_request.h"

#include <gtest/gtest.h>

using myravia::RelayRequest;

// A value counts only when it is quoted and follows its key directly, with no separator needed
// between pairs. A missing key gives 0, so height stays 0 when only width is given. "40x" still
// yields 40 from its leading digits. 99999999999 is held at 16384. An unclosed link quote leaves
// the whole text as the address, even though the width before it was read. Empty quotes give 0 and
// an empty address.
TEST(RelayRequest, ParametersAreQuotedValuesAfterTheirKeys) {
    struct Case {
        const char* text;
        int width, height;
        const char* address;
    };
    const Case cases[] = {
        {"page.htm", 0, 0, "page.htm"},
        {"width='400'height='300'link='sub/page.html'", 400, 300, "sub/page.html"},
        {"link='a.htm' width='640'", 640, 0, "a.htm"},
        {"width=400 link=a.htm", 0, 0, "width=400 link=a.htm"},  // unquoted: no parameters
        {"width='40x'link='", 40, 0, "width='40x'link='"},       // an unclosed link is none
        {"width='99999999999'link='b.swf'", 16384, 0, "b.swf"},
        {"height=''link=''", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const RelayRequest r = RelayRequest::Parse(c.text);
        EXPECT_EQ(r.Width(), c.width) << c.text;
        EXPECT_EQ(r.Height(), c.height) << c.text;
        EXPECT_EQ(r.Address(), c.address) << c.text;
    }
}

// Only addresses with no scheme, no leading slash and no drive letter take the base; an empty base
// leaves them as they are. DirectoryOf keeps everything up to and including the last slash or
// backslash, and gives "" when there is neither.
TEST(RelayRequest, AddressesWithoutSchemeOrRootTakeTheBase) {
    struct Case {
        const char* base;
        const char* url;
        const char* resolved;
    };
    const Case cases[] = {
        {"/usr/share/myravia/", "sub/page.html", "/usr/share/myravia/sub/page.html"},
        {"http://guide.test/v2/", "main.swf", "http://guide.test/v2/main.swf"},
        {"http://guide.test/v2/", "http://other.test/x.swf", "http://other.test/x.swf"},
        {"/guide/", "/abs/clip.mp4", "/abs/clip.mp4"},
        {"/guide/", "C:\\Guide\\a.htm", "C:\\Guide\\a.htm"},
        {"", "a.htm", "a.htm"},
    };
    for (const Case& c : cases) EXPECT_EQ(RelayRequest::Resolve(c.base, c.url), c.resolved) << c.url;
    EXPECT_EQ(RelayRequest::DirectoryOf("http://guide.test/v2/main.swf"), "http://guide.test/v2/");
    EXPECT_EQ(RelayRequest::DirectoryOf("C:\\Guide\\main.swf"), "C:\\Guide\\");
    EXPECT_EQ(RelayRequest::DirectoryOf("main.swf"), "");
}
