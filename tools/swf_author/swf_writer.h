#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "swf_author/action_writer.h"
#include "swf_author/bit_writer.h"
#include "swf_author/shape_builder.h"
#include "swf/tag_code.h"

namespace swf_author {

// Emits movies tag by tag so a test builds the movie it needs in a few lines.
class SwfWriter {
public:
    struct Place {
        uint16_t depth = 1;
        int id = -1;  // -1: no character (a move)
        bool move = false;
        bool hasMatrix = false;
        int32_t a = 65536, b = 0, c = 0, d = 65536, tx = 0, ty = 0;
        bool hasCxform = false;
        int16_t mul[4] = {256, 256, 256, 256};  // r g b a
        int16_t add[4] = {0, 0, 0, 0};
        int ratio = -1;
        std::string name;
        int clipDepth = -1;
    };
    struct ButtonRecord {
        uint8_t states;  // 1 up, 2 over, 4 down, 8 hit
        uint16_t id;
        uint16_t layer;
        int32_t tx = 0, ty = 0;
    };
    struct ButtonCondition {
        uint16_t conditions;  // bit n = transition n
        ActionWriter actions;
    };

    explicit SwfWriter(int widthPx = 100, int heightPx = 100, uint16_t rate8_8 = 12 << 8,
                       uint8_t version = 4);

    void Tag(swf::TagCode code, const std::vector<uint8_t>& body, bool longForm = false);
    void ShowFrame() {
        Tag(swf::TagCode::ShowFrame, {});
        ++frames_;
    }
    void End() { Tag(swf::TagCode::End, {}); }
    void Background(uint8_t r, uint8_t g, uint8_t b) { Tag(swf::TagCode::SetBackgroundColor, {r, g, b}); }
    void FrameLabel(const std::string& label);
    void DefineShape(uint16_t id, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax,
                     const ShapeBuilder& shape, swf::TagCode tagCode = swf::TagCode::DefineShape);
    // A filled rectangle in twips.
    void DefineRect(uint16_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r, uint8_t g,
                    uint8_t b, uint8_t a = 255);
    void DefineMorphRect(uint16_t id, int32_t w0, int32_t w1, uint32_t rgba0, uint32_t rgba1);
    void PlaceObject(uint16_t id, uint16_t depth, int32_t tx = 0, int32_t ty = 0);
    void PlaceObject2(const Place& p);
    void RemoveObject(uint16_t id, uint16_t depth);
    void RemoveObject2(uint16_t depth);
    void FreeCharacter(uint16_t id);
    void DoAction(const ActionWriter& a);
    void DefineSprite(uint16_t id, const SwfWriter& inner);
    // Defines `sprite` as character `id` and places it at depth 1 under `name`.
    void PlaceNamedSprite(uint16_t id, const SwfWriter& sprite, const std::string& name);
    // A finished sprite of `frames` empty frames.
    static SwfWriter EmptySprite(int frames = 1);
    void DefineButton(uint16_t id, const std::vector<ButtonRecord>& records, const ActionWriter& onRelease);
    void DefineButton2(uint16_t id, bool trackAsMenu, const std::vector<ButtonRecord>& records,
                       const std::vector<ButtonCondition>& conditions);
    void DefineButtonCxform(uint16_t id, const std::vector<std::vector<int16_t>>& mulAdd);
    // raw: colour table then rows, uncompressed; compressed here.
    void DefineBitsLossless(uint16_t id, uint8_t format, uint16_t w, uint16_t h, int colors,
                            const std::vector<uint8_t>& raw, bool alpha);
    void DefineFont(uint16_t id, const std::vector<ShapeBuilder>& glyphs);
    void DefineFont2(uint16_t id, const std::vector<ShapeBuilder>& glyphs, bool wideOffsets);
    void DefineFontInfo(uint16_t id, const std::string& name);
    struct Glyph {
        uint32_t index;
        int32_t advance;
    };
    void DefineText(uint16_t id, uint16_t fontId, uint16_t height, uint8_t r, uint8_t g, uint8_t b, int16_t x,
                    int16_t y, const std::vector<Glyph>& glyphs,
                    swf::TagCode tagCode = swf::TagCode::DefineText);

    int Frames() const { return frames_; }
    const std::vector<uint8_t>& TagBytes() const { return tags_; }
    // Header (with the declared length of the whole file) and tags.
    std::vector<uint8_t> Bytes(int frameCount = -1) const;

private:
    std::vector<uint8_t> tags_;
    int width_, height_;
    uint16_t rate_;
    uint8_t version_;
    int frames_ = 0;
};

}  // namespace swf_author
