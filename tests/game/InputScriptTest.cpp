// The input script: its errors with their line numbers, the commands it holds step by step, and the random form.
#include "game/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(InputScript, MalformedLinesAreRefusedWithTheirLineNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0 thrust on\n10 fly on\n", "line 2: unknown command \"fly\""},
        {"0 thrust maybe\n", "line 1: expected on or off, not \"maybe\""},
        {"# comment\n\nx thrust on\n", "line 3: the step \"x\" is not a whole number"},
        {"-5 thrust on\n", "line 1: the step \"-5\" is not a whole number"},
        {"5 thrust\n", "line 1: expected \"STEP COMMAND on|off\""},
        {"5 thrust on extra\n", "line 1: expected \"STEP COMMAND on|off\""},
        {"10 thrust on\n5 thrust off\n", "line 2: the steps must not go backwards"},
        {"random\n", "line 1: expected \"random SEED\" with SEED from 0 to 4294967295"},
        {"random 4294967296\n", "line 1: expected \"random SEED\" with SEED from 0 to 4294967295"},
        {"random 7\n0 thrust on\n", "line 2: \"random\" must be the script's only line"},
        {"0 thrust on\nrandom 7\n", "line 2: \"random\" must be the script's only line"},
    };
    for (const Case& test : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(test.text, &error)) << test.text;
        EXPECT_EQ(error, test.error);
    }
    InputScript script;
    std::string error;
    // A file that cannot be opened also fails, and its message contains "cannot open".
    EXPECT_FALSE(script.Load("/nonexistent/script.txt", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(InputScript, CommandsHoldFromTheirStepUntilTurnedOff)
{
    InputScript script;
    std::string error;
    // The first line ends in \r\n, so carriage returns are accepted. Each of the eight lines
    // becomes one change, even where two lines share a step.
    ASSERT_TRUE(script.Parse("0 thrust on\r\n5 turn-left on\n5 fire-primary on\n8 turn-right on\n9 turn-left off\n"
                             "12 strafe on\n12 strafe off\n20 pause on\n",
                             &error))
        << error;
    ASSERT_EQ(script.Changes().size(), 8u);
    struct Expect {
        uint64_t step;
        double turn, thrust;
        bool fire, strafe, pause;
    };
    // Left alone turns -1 and right alone +1. Both together cancel to 0, and turning left off at
    // step 9 leaves +1. Strafe on and off in step 12 nets off, and each command holds after its
    // step: pause at 20 is still on at 25.
    const Expect expects[] = {
        {0, 0.0, 1.0, false, false, false},
        {4, 0.0, 1.0, false, false, false},
        {5, -1.0, 1.0, true, false, false},
        {8, 0.0, 1.0, true, false, false}, // left and right cancel
        {9, 1.0, 1.0, true, false, false},
        {12, 1.0, 1.0, true, false, false}, // on and off in the same step: off
        {25, 1.0, 1.0, true, false, true},
    };
    for (const Expect& expect : expects) {
        InputCommands commands;
        script.CommandsAt(expect.step, &commands);
        EXPECT_EQ(commands.turn, expect.turn) << expect.step;
        EXPECT_EQ(commands.thrust, expect.thrust) << expect.step;
        EXPECT_EQ(commands.firePrimary, expect.fire) << expect.step;
        EXPECT_EQ(commands.strafe, expect.strafe) << expect.step;
        EXPECT_EQ(commands.pause, expect.pause) << expect.step;
    }
}

TEST(InputScript, TheRandomFormRepeatsForItsSeedAndChangesEveryFewTenths)
{
    // Builds a trace of turn and fire for each of 3000 steps. It also counts how many steps change
    // turn, thrust or fire from the step before.
    const auto run = [](const char* text) {
        InputScript script;
        std::string error;
        EXPECT_TRUE(script.Parse(text, &error));
        EXPECT_TRUE(script.IsRandom());
        std::string trace;
        uint32_t changes = 0;
        InputCommands last;
        for (uint64_t step = 0; step < 3000; ++step) {
            InputCommands commands;
            script.CommandsAt(step, &commands);
            EXPECT_FALSE(commands.pause) << "a soak run never pauses";
            const bool changed = commands.turn != last.turn || commands.thrust != last.thrust
                || commands.firePrimary != last.firePrimary;
            changes += changed ? 1 : 0;
            trace += std::to_string(static_cast<int>(commands.turn)) + (commands.firePrimary ? "f" : "-");
            last = commands;
        }
        // More than 30 and fewer than 151 changes in 3000 steps: roughly one change every 20 to
        // 100 steps.
        EXPECT_GT(changes, 3000u / 50u / 2u);
        EXPECT_LT(changes, 3000u / 20u + 1u);
        return trace;
    };
    // The same seed must give the same trace and another seed a different one.
    EXPECT_EQ(run("random 42\n"), run("random 42\n"));
    EXPECT_NE(run("random 42\n"), run("random 43\n"));
}

} // namespace
