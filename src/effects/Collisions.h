// The level's collision field: a grid of cell lists rebuilt every frame, the play field and its flight boundaries.
#pragma once

#include <cstdint>

// The global `collisions`. Every moving family registers once per frame (AddLargeUnit) with its unit-type flag and
// slot index; the collision passes then walk the lists of the cells a point or a square covers. 128 x 128 cells of
// 128 units laid from the grid's lower left (the field grown by 512 on each side, cut to 16384 units); coordinates
// beyond the grid fold onto the opposite side, which only adds candidates. At most 5000 entries per frame; later
// registrations of the frame are dropped. Positions in play-field units, x right, y up. Main thread only.
class Collisions {
public:
    static constexpr uint32_t kCells = 128;
    static constexpr double kCellSize = 128.0;
    static constexpr uint32_t kEntryCapacity = 5000;
    static constexpr double kMaximumGridExtent = 16384.0;

    // Unit-type flags of the registering families.
    enum UnitType : uint16_t {
        kEnemyAircraft = 0x0002,
        kEnemyRogue = 0x0004,
        kEnemyProjectile = 0x0008,
        kGroundUnit = 0x0010,
        kGoody = 0x0020,
        kCarrier = 0x0040,
        kTeleporter = 0x0080,
        kAirBoss = 0x0100,
        kFlakBurst = 0x0200,
        kGroundBoss = 0x0400,
        kTentacle = 0x0800,
        kSnakeBoss = 0x1000,
        kAirBarrier = 0x2000,
        kEnemyHelicopter = 0x4000,
        kParachute = 0x8000,
    };

    struct CollisionEntry {
        CollisionEntry* next = nullptr;
        uint16_t typeFlags = 0;
        uint16_t objectIndex = 0;
    };
    struct CollisionCell {
        CollisionEntry* first = nullptr;
        CollisionEntry* last = nullptr;
        uint32_t count = 0;
    };
    // minX, maxX, minY, maxY.
    struct Boundary {
        double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    };

    Collisions();
    ~Collisions();
    Collisions(const Collisions&) = delete;
    Collisions& operator=(const Collisions&) = delete;

    bool Initialize();
    // Once per level: the field, the grid over it and the three flight boundaries.
    void SetCollisionField(double minX, double maxX, double minY, double maxY);
    // First thing of every frame's update.
    void ClearCollisionField();
    // Every cell the square x +- radius, y +- radius covers gets one entry; a square across the folding point of the
    // grid is not registered this frame.
    void AddLargeUnit(double x, double y, double radius, uint16_t objectIndex, uint16_t typeFlags);
    void AddNewObject(uint16_t column, uint16_t row, uint16_t objectIndex, uint16_t typeFlags);
    void AddPointUnit(double x, double y, uint16_t typeFlags, uint16_t* column, uint16_t* row) const;
    [[nodiscard]] uint16_t ColumnOf(double x) const;
    [[nodiscard]] uint16_t RowOf(double y) const;
    [[nodiscard]] const CollisionCell& Cell(uint16_t column, uint16_t row) const { return cells[column % kCells][row % kCells]; }

    // 1 inside the inner boundary, falling to 0 at the field edge and staying 0 beyond.
    [[nodiscard]] double GetEdgeVelocityFraction(double x, double y) const;
    void GetEdgeMovementParameters(double x, double y, double heading, double* speedFactor, double* turnFactor) const;
    void MovePointInsideTargetFlightBoundary(double x, double y, double* outX, double* outY) const;

    bool initialized = false;
    double cellScale = 1.0 / kCellSize;
    uint16_t entryCount = 0;
    uint16_t columnCount = 0;
    uint16_t rowCount = 0;
    double gridMinX = 0.0, gridMinY = 0.0, gridMaxX = 0.0, gridMaxY = 0.0;
    double fieldMinX = 0.0, fieldMinY = 0.0, fieldMaxX = 0.0, fieldMaxY = 0.0;
    double fieldWidth = 0.0, fieldHeight = 0.0;
    double fieldCentreX = 0.0, fieldCentreY = 0.0;
    double maximumGridExtent = kMaximumGridExtent;
    Boundary outerFlightBoundary;
    Boundary innerFlightBoundary;
    Boundary targetFlightBoundary;

    static Collisions* collisions;

private:
    void Reset();
    [[nodiscard]] static uint16_t CellOf(double offset, double scale);

    CollisionEntry entries[kEntryCapacity];
    CollisionCell cells[kCells][kCells];
    // The cells given an entry since the last clear (column * kCells + row), so a clear touches only those: each
    // entry starts at most one list, so the entry capacity bounds them.
    uint16_t usedCells[kEntryCapacity] = {};
    uint16_t usedCellCount = 0;
    Collisions* previousInstance = nullptr;
};

extern Collisions collisions;
