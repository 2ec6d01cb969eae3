// Reading a movie from the disk: only regular files, never blocking, capped.
#include "swf/host/movie_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using myravia::MovieFile;

// Each case starts from a three-element vector, so a size of 0 after a failing Read shows that
// Read empties the output rather than leaving the old bytes. The file holds 9 bytes: "FWS", the
// byte 4, a space and "body". A cap of 9 reads it and a cap of 8 gives TooLarge, so the cap is
// inclusive.
TEST(MovieFile, OnlyARegularFileWithinTheCapIsRead) {
    const std::string dir = testing::TempDir() + "/movie_file_test";
    ::mkdir(dir.c_str(), 0700);
    const std::string file = dir + "/movie.swf", fifo = dir + "/pipe.swf";
    { std::ofstream(file, std::ios::binary) << "FWS\x04 body"; }
    ::unlink(fifo.c_str());
    // The unlink just before makes sure a pipe left over from an earlier run cannot make mkfifo
    // fail here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        std::size_t cap;
        MovieFile::Status status;
        std::size_t size;
    };
    const Case cases[] = {
        {file, MovieFile::kMaxBytes, MovieFile::Status::Read, 9},
        {file, 9, MovieFile::Status::Read, 9},
        {file, 8, MovieFile::Status::TooLarge, 0},
        {dir + "/missing.swf", MovieFile::kMaxBytes, MovieFile::Status::Missing, 0},
        {fifo, MovieFile::kMaxBytes, MovieFile::Status::NotARegularFile, 0},  // no writer: must not wait
        {dir, MovieFile::kMaxBytes, MovieFile::Status::NotARegularFile, 0},
        {"/dev/zero", MovieFile::kMaxBytes, MovieFile::Status::NotARegularFile, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(MovieFile::Read(c.path, bytes, c.cap), c.status) << c.path;
        EXPECT_EQ(bytes.size(), c.size) << c.path;
    }
    ::unlink(fifo.c_str());
}
