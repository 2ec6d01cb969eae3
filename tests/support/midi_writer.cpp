/*
 * Assembles a standard MIDI file in memory. Each track is a string of delta times and event bytes
 * appended by the builder methods. Bytes prefixes an MThd header and wraps each track in an MTrk
 * chunk with its big-endian length. An event added before any Track call opens the first track.
 */
#include "midi_writer.h"

namespace myravia::test {

namespace {

// Writes the most significant byte first, so be(6, 4) is 00 00 00 06.
std::string be(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

}  // namespace

// Uses seven bits per byte, most significant group first, with the high bit set on all but the
// last byte. For example, 200 becomes 81 48 and 0 becomes a single zero byte.
std::string MidiWriter::Vlq(std::uint32_t value) {
    std::string out(1, static_cast<char>(value & 0x7F));
    while (value >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return out;
}

MidiWriter& MidiWriter::Track() {
    tracks_.emplace_back();
    return *this;
}

MidiWriter& MidiWriter::Event(std::uint32_t delta, const std::vector<std::uint8_t>& bytes) {
    if (tracks_.empty()) Track();
    tracks_.back() += Vlq(delta);
    tracks_.back().append(bytes.begin(), bytes.end());
    return *this;
}

MidiWriter& MidiWriter::Tempo(std::uint32_t delta, std::uint32_t us) {
    // Builds a tempo meta event from the low 24 bits, big-endian, so 500000 gives 07 A1 20.
    return Event(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16),
                         static_cast<std::uint8_t>(us >> 8), static_cast<std::uint8_t>(us)});
}

MidiWriter& MidiWriter::Note(std::uint32_t delta, int channel, int key, std::uint32_t length, int velocity) {
    // A note-on, then a note-off with velocity 0 after length ticks. The channel is ORed into the
    // status byte as given.
    Event(delta, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                  static_cast<std::uint8_t>(velocity)});
    return Event(length, {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0});
}

MidiWriter& MidiWriter::Meta(std::uint32_t delta, int type, const std::string& text) {
    std::vector<std::uint8_t> bytes{0xFF, static_cast<std::uint8_t>(type)};
    for (char c : Vlq(static_cast<std::uint32_t>(text.size()))) bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return Event(delta, bytes);
}

MidiWriter& MidiWriter::End(std::uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }

std::string MidiWriter::Bytes(int declaredTracks) const {
    const int count = declaredTracks < 0 ? static_cast<int>(tracks_.size()) : declaredTracks;
    // The header length is always 6. The declared track count can differ from the number of tracks
    // written.
    std::string out = "MThd" + be(6, 4) + be(format_, 2) + be(count, 2) + be(division_, 2);
    for (const std::string& t : tracks_) out += "MTrk" + be(static_cast<std::uint32_t>(t.size()), 4) + t;
    return out;
}

std::string MidiWriter::RiffBytes() const {
    const std::string smf = Bytes();
    std::string data = "data" + le32(static_cast<std::uint32_t>(smf.size())) + smf;
    // RIFF chunks are padded to an even length. The pad byte is not counted in the data size but
    // is counted in the RIFF size.
    if (smf.size() & 1) data += '\0';
    // The RIFF size covers "RMID" (4 bytes) plus the whole data chunk.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + data.size())) + "RMID" + data;
}

}  // namespace myravia::test
