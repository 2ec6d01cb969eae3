#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "character_dictionary.h"
#include "movie_data.h"
#include "rect.h"
#include "tag_code.h"

namespace swf {

class MoviePlayer;
struct PlacedObject;

// The frames of one movie level, sprite, loaded clone or variables load, and the
// read position that executes their tags.
class Timeline {
public:
    enum Kind : uint8_t { kLevel, kSprite, kClone, kVariables };
    // How far a step through the records got.
    enum class Progress : uint8_t {
        Done,            // the record ran, or the frame was reached
        WaitingForData,  // the next record has not fully arrived (or nothing can play yet)
        AtEnd,           // the records are used up
        Failed,          // the movie's header is broken; see `error`
    };
    static constexpr int32_t kAllFramesLoaded = 16000;

    Timeline(MoviePlayer* player, Kind kind);
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    // Appends a chunk of a movie (header check, frame counting).
    void Append(const uint8_t* bytes, size_t count);
    // Runs the record at the read position.
    Progress ExecuteTag();
    int FindLabel(const std::string& name) const;
    // Runs frames until index n is current; Done once it is (or already was passed).
    Progress Seek(int32_t n, bool allowRewind);
    Progress Advance();
    void GotoFrame(int32_t n);
    void Play() { playing = true; }
    void Stop() { playing = false; }
    // Back to collecting the header (reload of a level).
    void Reset();
    bool WholeMovie() const { return kind == kLevel || kind == kClone; }
    int64_t Limit() const;
    const uint8_t* Bytes() const { return data ? data->bytes.data() : nullptr; }

    const std::string* FindVariable(const std::string& name) const;
    void SetVariable(const std::string& name, const std::string& value);

    // Identity used by queues and streams, never reused.
    const uint32_t serial;
    MoviePlayer* const player;
    const Kind kind;

    std::shared_ptr<MovieData> data;
    int64_t blockStart = 0, blockEnd = 0;  // sprite tag block
    int64_t position = 0;
    int64_t firstTagPosition = 0;
    int64_t declaredLength = -1;
    uint8_t headerBytes[8] = {};
    int headerCount = 0;
    bool headerParsed = false;
    uint8_t version = 0;
    Rect frameRect = Rect::Make(0, 0, 0, 0);
    int32_t frameRate = 0;
    int32_t frameInterval = 0;
    int32_t frameCount = 0;
    int32_t framesLoaded = -1;
    int64_t scanPosition = 0;
    int32_t currentFrame = -1;
    bool atEnd = false;
    bool seeking = false;
    bool playing = true;
    bool looping = true;
    int32_t error = 0;
    bool hasLabel = false;
    std::string currentLabel;
    int32_t level = 0;
    int32_t variablesLevel = 0;
    std::string variablesTarget;
    std::string url;
    std::string variablesText;
    std::shared_ptr<CharacterDictionary> dictionary;
    PlacedObject* object = nullptr;  // the object whose children this timeline drives
    std::vector<std::pair<std::string, std::string>> variables;

private:
    void ReleaseVariables();
    void ParseHeaderIfReady();
    void CountFrames();
    void ExecuteRecord(TagCode code, int64_t start, int64_t end);
    void DefineCharacter(TagCode code, int64_t start, int64_t end);
    void PlaceTag(TagCode code, int64_t start, int64_t end);
    Progress ExecuteFrame(bool silent);
    void MergeAfterRewind(std::vector<std::unique_ptr<PlacedObject>> saved);
};

}  // namespace swf
