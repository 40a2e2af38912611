/*
 * Checks how WebFiles turns a path and a few request headers into a reply: which paths it refuses,
 * which type, caching rule and coding it picks, and when it answers with 304, 206, 405 or 416. The
 * fixture writes a small site to disk before each test, and the tests call WebFiles directly, with
 * no server or socket between. Most requests go through a helper that builds a new WebFiles each
 * time, while the range and method tests keep one instance for several requests. Decoding and
 * resolving a path are also tested on their own, as static functions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Server/Http/WebFiles.h"
#include "Support/TempDir.h"

using Server::WebFiles;

namespace {

// A built page in a temporary folder, and a secret beside it that no path
// may reach.
class WebFilesTest : public ::testing::Test {
protected:
    // A failed assertion here ends the setup, and GoogleTest then skips the test body, so no test
    // runs on half a site.
    void SetUp() override {
        ASSERT_FALSE(mTemp.path().empty());
        mBase = mTemp.path();
        mRoot = mBase + "/site";
        ASSERT_EQ(::mkdir(mRoot.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((mRoot + "/sub").c_str(), 0700), 0);
        write(mRoot + "/index.html", "<!doctype html>page");
        write(mRoot + "/brindlemoor-web.js", "var Module;");
        // These are not real compressed data: the text alone tells a test which copy was sent.
        // Both are written after the plain file, since a copy older than its file is passed over.
        write(mRoot + "/brindlemoor-web.js.gz", "GZ");
        write(mRoot + "/brindlemoor-web.js.br", "BR");
        write(mRoot + "/brindlemoor-0123456789ab.pack", "PACK");
        write(mRoot + "/sub/picture.png", "PNG");
        write(mRoot + "/sw.js", "self.addEventListener;");
        write(mRoot + "/manifest.webmanifest", "{}");
        write(mRoot + "/.hidden", "hidden");
        write(mBase + "/secret.txt", "secret");
        // The link's own name is harmless and lies inside the site, so a check of the path's text
        // alone would let it through to the secret.
        ASSERT_EQ(::symlink((mBase + "/secret.txt").c_str(), (mRoot + "/link.txt").c_str()), 0);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next request reads it. An existing file is replaced, which later tests use to make a new
    // version.
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    WebFiles::Reply get(const std::string& path, const std::string& acceptEncoding = "",
                        const std::string& ifNoneMatch = "") const {
        WebFiles files(mRoot);
        // The fields are method, path, accepted codings, known tag, range, and the tag the range
        // depends on; the last two stay empty for a whole file.
        return files.serve({"GET", path, acceptEncoding, ifNoneMatch, "", ""});
    }

    TestSupport::TempDir mTemp{"brindlemoor-web"};
    std::string mBase;
    std::string mRoot;
};

TEST_F(WebFilesTest, PathsOutsideThePageOrHiddenAreRefused) {
    // "/sub/.." would lead back to the site's own root and is refused all the same: a climb is
    // judged by its form, not by where it ends. Folders and missing files get the same 404 as
    // forbidden paths, so the status does not tell them apart.
    const char* refused[] = {
        "/../secret.txt", "/sub/../../secret.txt", "/sub/..",    "/./index.html",     "/.hidden",
        "//index.html",   "/sub//picture.png",     "index.html", "/sub\\picture.png", "/link.txt",
        "/sub/",          "/missing.js",           "/sub",
    };
    for (const char* path : refused) {
        WebFiles::Reply reply = get(path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.text().find("secret"), std::string::npos) << path;
    }
    // The length 13 keeps the NUL and the x in the string; without it the text would end at the
    // NUL and be the valid "/index.html".
    EXPECT_EQ(WebFiles::resolve(mRoot, std::string("/index.html\0x", 13)), "");
    // With an empty root, joining the two would give a path from the top of the file system.
    EXPECT_EQ(WebFiles::resolve("", "/index.html"), "");
}

TEST(WebFilesPathTest, EscapesAreDecodedBeforeThePathIsJudged) {
    struct Case {
        const char* raw;
        bool isValid;
        const char* decoded;
    };
    // Decoding does not judge: "/%2e%2e/secret.txt" is valid here and comes out as a climb, which
    // resolve() must then refuse. Only a broken escape makes decodePath() fail, and what it leaves
    // in the output is then not checked.
    const Case cases[] = {
        {"/index.html", true, "/index.html"},
        {"/a%20b.png", true, "/a b.png"},
        {"/%2e%2e/secret.txt", true, "/../secret.txt"},
        {"/sub%2Fpicture.png", true, "/sub/picture.png"},
        {"/%E3%81%82.png", true, "/\xE3\x81\x82.png"},
        {"/bad%2", false, ""},
        {"/bad%zz", false, ""},
        {"/end%", false, ""},
    };
    for (const Case& c : cases) {
        std::string decoded;
        EXPECT_EQ(WebFiles::decodePath(c.raw, decoded), c.isValid) << c.raw;
        if (c.isValid) {
            EXPECT_EQ(decoded, c.decoded) << c.raw;
        }
    }
    // Decoded, a climb is still refused.
    std::string decoded;
    ASSERT_TRUE(WebFiles::decodePath("/%2e%2e/secret.txt", decoded));
    EXPECT_EQ(WebFiles::resolve("/srv/site", decoded), "");
}

TEST_F(WebFilesTest, FilesComeWithTheirTypeAndCachingRule) {
    struct Case {
        const char* path;
        int status;
        const char* type;
        const char* cacheControl;
        const char* body;
    };
    // "no-cache" lets a browser keep the file but makes it ask before each use. Only the pack,
    // with the digits in its name, gets the year of 31536000 seconds, as a changed pack would come
    // under another name.
    const Case cases[] = {
        {"/", 200, "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
        {"/index.html", 200, "text/html; charset=utf-8", "no-cache", "<!doctype html>page"},
        {"/brindlemoor-web.js", 200, "text/javascript; charset=utf-8", "no-cache", "var Module;"},
        // Named after its content: kept for good.
        {"/brindlemoor-0123456789ab.pack", 200, "application/octet-stream",
         "public, max-age=31536000, immutable", "PACK"},
        {"/sub/picture.png", 200, "image/png", "no-cache", "PNG"},
        // The service worker and the manifest: checked on every start, so a
        // new version is found at once.
        {"/sw.js", 200, "text/javascript; charset=utf-8", "no-cache", "self.addEventListener;"},
        {"/manifest.webmanifest", 200, "application/manifest+json; charset=utf-8", "no-cache", "{}"},
    };
    for (const Case& c : cases) {
        WebFiles::Reply reply = get(c.path);
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.header("Content-Type"), c.type) << c.path;
        EXPECT_EQ(reply.header("Cache-Control"), c.cacheControl) << c.path;
        EXPECT_EQ(reply.text(), c.body) << c.path;
        EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff") << c.path;
    }
}

TEST_F(WebFilesTest, PrecompressedCopyIsSentWhenTheBrowserTakesIt) {
    struct Case {
        const char* acceptEncoding;
        const char* encoding;
        const char* body;
    };
    // With both codings accepted br wins, whatever their order. A weight of q=0 rules a coding
    // out, so "br;q=0, gzip" falls to gzip and "gzip;q=0" to the plain file, and the names match
    // in either case.
    const Case cases[] = {
        {"", "", "var Module;"},         {"gzip", "gzip", "GZ"},       {"gzip, deflate, br", "br", "BR"},
        {"br;q=0, gzip", "gzip", "GZ"},  {"GZIP;q=0.5", "gzip", "GZ"}, {"gzip;q=0", "", "var Module;"},
        {"identity", "", "var Module;"},
    };
    for (const Case& c : cases) {
        WebFiles::Reply reply = get("/brindlemoor-web.js", c.acceptEncoding);
        EXPECT_EQ(reply.status, 200) << c.acceptEncoding;
        EXPECT_EQ(reply.header("Content-Encoding"), c.encoding) << c.acceptEncoding;
        EXPECT_EQ(reply.text(), c.body) << c.acceptEncoding;
        // Needed on the plain reply too: a shared cache could otherwise hand one browser's coding
        // to another that does not take it.
        EXPECT_EQ(reply.header("Vary"), "Accept-Encoding") << c.acceptEncoding;
        // The type is the file's, whatever the coding.
        EXPECT_EQ(reply.header("Content-Type"), "text/javascript; charset=utf-8") << c.acceptEncoding;
    }
    // Pictures are not compressed again.
    EXPECT_EQ(get("/sub/picture.png", "gzip").header("Content-Encoding"), "");
}

TEST_F(WebFilesTest, ACompressedCopyOlderThanTheFileIsNotSent) {
    // Access and modification time in seconds since 1970, so both copies date from January of that
    // year, long before the file written in the setup.
    struct utimbuf old {
        1000000, 1000000
    };
    // Both copies must be aged, or the one left fresh would be sent.
    ASSERT_EQ(::utime((mRoot + "/brindlemoor-web.js.gz").c_str(), &old), 0);
    ASSERT_EQ(::utime((mRoot + "/brindlemoor-web.js.br").c_str(), &old), 0);
    WebFiles::Reply reply = get("/brindlemoor-web.js", "gzip, br");
    EXPECT_EQ(reply.header("Content-Encoding"), "");
    EXPECT_EQ(reply.text(), "var Module;");
}

TEST_F(WebFilesTest, AKnownVersionIsAnsweredWithNotModified) {
    WebFiles::Reply first = get("/brindlemoor-web.js", "gzip");
    const std::string tag = first.header("ETag");
    ASSERT_FALSE(tag.empty());
    // Each coding is its own version.
    EXPECT_NE(get("/brindlemoor-web.js").header("ETag"), tag);
    WebFiles::Reply again = get("/brindlemoor-web.js", "gzip", tag);
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.text().empty());
    EXPECT_EQ(again.header("ETag"), tag);
    EXPECT_EQ(get("/brindlemoor-web.js", "gzip", "\"other\"").status, 200);
    // A changed file is a new version.
    const std::string plain = get("/brindlemoor-web.js").header("ETag");
    // The new text is 16 bytes against 11, so the two versions differ in size even if both writes
    // fall within one tick of the file clock.
    write(mRoot + "/brindlemoor-web.js", "var Module = {};");
    EXPECT_NE(get("/brindlemoor-web.js").header("ETag"), plain);
}

// A download that broke off goes on with the bytes it lacks, counted in the
// file as stored even where a compressed copy exists.
TEST_F(WebFilesTest, ARangeIsAnsweredWithThatPartOfTheFile) {
    // Each digit is its own offset, so an expected body shows directly which bytes were sent.
    write(mRoot + "/brindlemoor-0123456789ab.pack", "0123456789");
    write(mRoot + "/brindlemoor-0123456789ab.pack.gz", "GZ");
    struct Case {
        const char* range;
        int status;
        const char* contentRange;
        const char* body;
    };
    // An end past the file is cut to the last byte, 9. "-3" means the last three bytes, 10 - 3 = 7
    // to 9, and "-30" asks for more than there is and starts at 0. Starting at 10, just past the
    // end, or asking for the last 0 bytes leaves nothing to send: 416 with the size alone. A
    // reversed "5-2" is ignored instead.
    const Case cases[] = {
        {"bytes=4-", 206, "bytes 4-9/10", "456789"},
        {"bytes=0-0", 206, "bytes 0-0/10", "0"},
        {"bytes=2-5", 206, "bytes 2-5/10", "2345"},
        {"bytes=8-100", 206, "bytes 8-9/10", "89"},
        {"bytes=-3", 206, "bytes 7-9/10", "789"},
        {"bytes=-30", 206, "bytes 0-9/10", "0123456789"},
        {"bytes = 3-4", 206, "bytes 3-4/10", "34"},
        {"bytes=10-", 416, "bytes */10", ""},
        {"bytes=-0", 416, "bytes */10", ""},
        // Not understood, or several parts: the whole file as stored.
        {"bytes=5-2", 200, "", "0123456789"},
        {"bytes=0-1,4-5", 200, "", "0123456789"},
        {"items=0-1", 200, "", "0123456789"},
        {"bytes=x-", 200, "", "0123456789"},
        {"bytes=-", 200, "", "0123456789"},
    };
    WebFiles files(mRoot);
    for (const Case& c : cases) {
        WebFiles::Reply reply =
            files.serve({"GET", "/brindlemoor-0123456789ab.pack", "gzip", "", c.range, ""});
        EXPECT_EQ(reply.status, c.status) << c.range;
        EXPECT_EQ(reply.header("Content-Range"), c.contentRange) << c.range;
        EXPECT_EQ(reply.text(), c.body) << c.range;
        EXPECT_EQ(reply.header("Accept-Ranges"), "bytes") << c.range;
    }
    // The rest of the version the client has, and the whole of a newer one.
    const std::string tag =
        files.serve({"GET", "/brindlemoor-0123456789ab.pack", "", "", "", ""}).header("ETag");
    // The tag still matches, so the client may append these bytes to what it has.
    WebFiles::Reply same = files.serve({"GET", "/brindlemoor-0123456789ab.pack", "", "", "bytes=6-", tag});
    EXPECT_EQ(same.status, 206);
    EXPECT_EQ(same.text(), "6789");
    // A tag of another version gets the whole file with 200, because joining parts of two versions
    // would spoil the download.
    WebFiles::Reply other =
        files.serve({"GET", "/brindlemoor-0123456789ab.pack", "", "", "bytes=6-", "\"1-2\""});
    EXPECT_EQ(other.status, 200);
    EXPECT_EQ(other.text(), "0123456789");
}

TEST_F(WebFilesTest, OnlyReadingMethodsAreServed) {
    WebFiles files(mRoot);
    // The file exists, so the method alone causes the refusal, and the Allow header names the ones
    // that work.
    WebFiles::Reply reply = files.serve({"POST", "/index.html", "", "", "", ""});
    EXPECT_EQ(reply.status, 405);
    EXPECT_EQ(reply.header("Allow"), "GET, HEAD");
    EXPECT_TRUE(reply.text().empty());
    EXPECT_EQ(files.serve({"HEAD", "/index.html", "", "", "", ""}).status, 200);
}

}  // namespace
