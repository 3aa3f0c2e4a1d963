// The rule that turns a collected goody into its effects.
#pragma once

class Goody;

// The plane touched the goody (byPlayer) or the goody was pushed onto the carrier (not byPlayer); (x, y) is where
// its messages and pop-ups appear. A pushable goody touched by the plane is only pushed. A goody the plane cannot
// use (a weapon it cannot carry or has at its top, a gun mode it has, full shields) is refused and stays in play,
// with a message at most every 5 s. Otherwise every effect the record enables is granted (twice the amounts with
// the doubling cheat) and the goody's own collection effects run.
void PickUpGoody(bool byPlayer, Goody* goody, double x, double y);
