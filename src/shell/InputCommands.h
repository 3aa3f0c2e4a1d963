// The player's commands of one simulation step, from the keyboard or from the game devices.
#pragma once

// Filled from the installed keyboard set and from the installed device set each step; the frame update merges
// the two: a flag is on when either record has it, and the device record's turn and thrust win when not 0.
struct InputCommands {
    bool pause = false;
    bool pauseSecond = false;
    // -1.0 full left .. +1.0 full right, 0 none.
    double turn = 0.0;
    // 0 none .. 1.0 full afterburner.
    double thrust = 0.0;
    bool firePrimary = false;
    bool fireSecondary = false;
    bool fireTertiary = false;
    bool loop = false;
    bool roll = false;
    bool aerobrake = false;
    bool strafe = false;
};
