#pragma once

#include <string>

struct mpg123_handle_struct;

namespace engine {

// What a file's ID3 tags say of it, in UTF-8: the ID3v2 field where there is one, else
// the ID3v1 field. Empty fields where neither has it.
struct TrackTags {
    std::string path;  // the file they were read from, as it was opened
    std::string title;
    std::string artist;
    std::string album;
    int trackNumber = 0;  // its place on the album; 0 where the tags give none
    std::string picture;  // the bytes of its cover (the front cover, else the first picture)
};

// The tags an open libmpg123 handle has met (its pictures when it keeps them, see
// prepareHandle): the ID3v2 tag at the start (read with the
// first frame) and the ID3v1 tag at the end (read when a seekable file is opened).
TrackTags tagsOf(mpg123_handle_struct* handle, const std::string& path);

}  // namespace engine
