// The pool of in-game messages and the eight rows that keep them from overlapping.
#pragma once

#include "display/SpriteQuadBatch.h"
#include "foundation/LinkedObjectList.h"
#include "interface/Message.h"

#include <cstdint>

// One global object, `messageList`; 32 messages at once. Messages go to the centre or to the first free of eight
// rows (by the time its last message ends). Main thread only.
class MessageList : public LinkedObjectList<Message> {
public:
    static constexpr uint16_t kMessages = 32;
    static constexpr uint32_t kRows = 8;
    static constexpr double kCentreHeight = 0.6;
    static constexpr double kRowHeights[2][kRows] = {
        {0.92, 0.84, 0.76, 0.68, 0.32, 0.24, 0.16, 0.08},
        {0.92, 0.84, 0.76, 0.68, 0.60, 0.40, 0.32, 0.24},
    };

    MessageList();

    // Takes the clock and text renderer, allocates the pool and initialises every message; false when one fails.
    [[nodiscard]] bool Initialize();
    // The text is copied (at most 256 characters); (x, y) only decide between the centre (both at most 1e-9) and a
    // row; `angle` and `firstFlag` change nothing; `secondFlag` takes the second row table and searches it from the
    // bottom, row 0 left out. A full pool drops the message.
    void StartMessage(const char* text, MessageType type, double x, double y, double angle, bool firstFlag,
        bool secondFlag);
    // A kill's points in cyan, in the rows like every other message.
    void StartNumberMessage(double x, double y, int64_t points);
    // A white centred text at a play-field point, large font.
    void DrawStaticText(double x, double y, const char* text);
    void UpdateMessages();
    void DrawMessages();
    // Ends every message and frees the rows (the level start).
    void ClearMessages();
    // The top-right corner the radar covers (screen units, from its left and bottom edges to the screen's corner):
    // a message on a row beside it is moved left so none of it runs under the radar. Zero width: nothing covered.
    void SetCoveredCorner(double left, double bottom);
    [[nodiscard]] bool IsInitialized() const { return initialized; }
    // The row the next message would take, by the rule StartMessage follows.
    [[nodiscard]] uint32_t ChooseRow(bool secondFlag, double now) const;

    double rowEndTimes[kRows] = {};

    static MessageList* messageList;

private:
    bool initialized = false;
    double coveredLeft = 0.0, coveredBottom = 0.0;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    // Every letter, shadow and ghost of the messages goes into one batch: a few draws a frame instead of three per
    // letter.
    SpriteQuadBatch batch;
};

extern MessageList messageList;
