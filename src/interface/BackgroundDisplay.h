// The animated backdrop of the menu screens: pulsing colour, drifting shapes, a grid of flipping squares, or a
// flight over an endless terrain under a sky box.
#pragma once

#include "foundation/Transformation.h"
#include "interface/TerrainMesh.h"

#include <cstdint>

class SpriteImage;
class SpriteManager;
class VideoTimer;

// Values of the shape theme a screen starts.
enum BackgroundDisplayShapeTheme : uint32_t {
    kBackgroundPlainColor = 0,
    kBackgroundTurningShapes = 1,
    kBackgroundSlidingShapes = 2,
    kBackgroundShapesOverScreen = 3,
    kBackgroundShapesOverScreenToo = 4,
    kBackgroundGrid = 5,
    kBackgroundFlyover = 6,
};

// An index into the colour table; every row of the table holds the same colours.
using BackgroundDisplayColorTheme = uint32_t;

// One global object, `backgroundDisplay`, for the whole run. Owns all its state (150 moving items, 20 x 20 grid
// tiles, the flight) and the terrain's display list; the images belong to the sprite store. Drawn in the screen's
// coordinates (the visible area, y upward); the flight draws with its own perspective and depth test and puts the
// screen's projection back. Nothing is drawn or moved before the first start, and a display that is not
// initialised ignores starts, updates and draws. Random draws come from the shared generator in a fixed order.
// Main thread only, with the game's OpenGL context current.
class BackgroundDisplay {
public:
    static constexpr uint32_t kShapeCount = 16;
    static constexpr uint32_t kMaxItems = 150;
    static constexpr uint32_t kGridSize = 20;
    static constexpr uint32_t kColorThemeCount = 8;

    struct MovingItem {
        uint8_t active = 0;
        uint32_t phase = 0; // 0 waiting, 1 fading in, 2 shown, 3 fading out
        SpriteImage* image = nullptr;
        double scale = 1.0;
        double radius = 0.0;
        double minimumX = 0.0;
        double maximumX = 0.0;
        double minimumY = 0.0;
        double maximumY = 0.0;
        double x = 0.0;
        double y = 0.0;
        double velocityX = 0.0;
        double velocityY = 0.0;
        double angle = 0.0;
        double angularVelocity = 0.0;
        double tintRed = 0.0;
        double tintGreen = 0.0;
        double tintBlue = 0.0;
        double fade = 0.0;
        double waitEnd = 0.0;
        double fadeInEnd = 0.0;
        double shownEnd = 0.0;
        double fadeOutEnd = 0.0;
        double fadeInDuration = 3.0;
        double fadeOutDuration = 3.0;
        uint32_t column = 0;
        uint32_t row = 0;
        uint8_t mirrored = 0;
    };

    struct GridTile {
        uint8_t active = 0;
        uint32_t column = 0;
        uint32_t row = 0;
        double left = 0.0;
        double bottom = 0.0;
        double right = 0.0;
        double top = 0.0;
        double baseRed = 0.0;
        double baseGreen = 0.0;
        double baseBlue = 0.0;
        double drawnRed = 0.0;
        double drawnGreen = 0.0;
        double drawnBlue = 0.0;
        double diagonal = 0.0;
        double gradient = 0.0;
        double effectStart = 0.0;
        double effectEnd = 0.0;
        uint32_t effectKind = 0;
        double flashAmplitude = 0.2;
        double effectProgress = 0.0;
        double rotation = 0.0;
        double scaleX = 1.0;
        double scaleY = 1.0;
    };

    BackgroundDisplay();
    ~BackgroundDisplay();
    BackgroundDisplay(const BackgroundDisplay&) = delete;
    BackgroundDisplay& operator=(const BackgroundDisplay&) = delete;

    // Takes the clock and the sprite store, the 16 shapes from firstShapeID, the white square and the eight
    // flight images, and builds the terrain. False, logged, at the first one missing.
    [[nodiscard]] bool Initialize(uint32_t firstShapeID, uint32_t whiteSquareID, uint32_t terrainTextureID,
        uint32_t heightMapID, uint32_t skyFrontID, uint32_t skyLeftID, uint32_t skyBackID, uint32_t skyRightID,
        uint32_t skyTopID, uint32_t waterID);
    void StartBackgroundDisplay(BackgroundDisplayShapeTheme shape, BackgroundDisplayColorTheme color);
    // A random picture: turning or sliding shapes in a random colour theme.
    void StartBackgroundDisplay();
    void Update();
    void Draw();
    // Compiles the terrain mesh from the height map into buffer objects; without a usable height map (no pixel
    // bytes, not one byte per pixel, or smaller than 2 x 2) there is no mesh and the flight shows sky and water.
    bool ConstructDisplayList();
    void SetUpMovingItem(int32_t column, int32_t row, bool recycled);
    // The virtual key codes that steer the flight: the active keyboard set's turn-left, turn-right, thrust and
    // strafe keys (commands 2, 3, 4 and 11). The input layer installs them with the keyboard set.
    void InstallFlightKeys(uint32_t turnLeftKey, uint32_t turnRightKey, uint32_t descendKey, uint32_t climbKey);

    [[nodiscard]] bool IsInitialized() const { return initialized; }
    [[nodiscard]] uint32_t GetItemCount() const { return itemCount; }
    [[nodiscard]] bool HasTerrainMesh() const { return displayListBuilt; }

    bool initialized = false;
    uint32_t running = 0;
    uint32_t shapeTheme = kBackgroundTurningShapes;
    uint32_t colorTheme = 1;
    SpriteImage* shapeImages[kShapeCount] = {};
    SpriteImage* whiteSquare = nullptr;
    double pulsePhase = 0.0;
    double currentRed = 0.0;
    double currentGreen = 0.0;
    double currentBlue = 0.0;
    double currentAlpha = 0.0;
    double viewLeft = 0.0;
    double viewBottom = 0.0;
    double viewRight = 0.0;
    double viewTop = 0.0;
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint32_t itemCount = 0;
    double cellLimitWidth = 64.0;
    double cellLimitHeight = 64.0;
    double halfCellWidth = 0.0;
    double halfCellHeight = 0.0;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    GridTile grid[kGridSize * kGridSize];
    double gridOffsetX = 0.0;
    double gridOffsetY = 0.0;
    double tileSize = 0.0;
    uint32_t gridColumns = 0;
    uint32_t gridRows = 0;
    double whiteSquareScale = 1.0;
    double nextWaveTime = 0.0;
    // The terrain mesh, compiled once into a vertex buffer (displayList) and an index buffer; the chunk tables
    // stay in terrainMesh for drawing.
    bool displayListBuilt = false;
    uint32_t displayList = 0;
    uint32_t terrainIndexBuffer = 0;
    TerrainMesh terrainMesh;
    SpriteImage* terrainTexture = nullptr;
    SpriteImage* heightMap = nullptr;
    SpriteImage* skyImages[5] = {};
    SpriteImage* waterImage = nullptr;
    // The flight, in degrees, units and seconds.
    double skyDistance = 1600.0;
    double skyScale = 2.0;
    double tileSizeS = 3200.0;
    double terrainHeightScale = 1.0;
    double cameraX = 0.0;
    double cameraY = -100.0;
    double cameraZ = 0.0;
    double speed = 250.0;
    double heading = 180.0;
    double bank = 0.0;
    double targetBank = 0.0;
    double bankRate = 0.0;
    double bankSpring = 10.0;
    double bankDamping = 15.0;
    double nextManeuverTime = 0.0;
    uint8_t inRoll = 0;
    double rollStartBank = 0.0;
    double rollStartTime = 0.0;
    double rollDuration = 2.0;
    double rollAmount = 0.0;
    double altitude = 100.0;
    double targetAltitude = 0.0;
    double climbRate = 0.0;
    double climbDamping = 1.5;
    double climbSpring = 0.5;
    double pitch = 0.0;
    MovingItem items[kMaxItems];
    // Key codes of commands 2, 3, 4 and 11.
    uint32_t flightKeys[4] = {123, 124, 126, 125};
    bool manualControl = false;
    double lastKeyTime = 0.0;
    Transformation transformation;

    static BackgroundDisplay* backgroundDisplay;

private:
    void LayOutGrid();
    void ArmTile(GridTile& tile, double now);
    void UpdateItems(double now, double dt);
    void UpdateGrid(double now);
    void UpdateFlight(double now, double dt);
    void DrawItems();
    void DrawGrid();
    void DrawFlight(double now);
    // Draws the terrain tiles around the eye, chunk by chunk, nearest first; `view` is the combined projection and
    // view matrix.
    void DrawTerrain(const double (&view)[16]) const;
    void ReleaseTerrainMesh();
    [[nodiscard]] bool KeyDown(uint32_t command) const;

    VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
};

extern BackgroundDisplay backgroundDisplay;
