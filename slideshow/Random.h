#pragma once
// The program's pseudo-random sequence: one sequence for the whole program, the same in every
// run until Randomize seeds it (the Tip of the Day window does, from the clock).
// Values are uniform in [0, 1), 24 bits, from the classic linear congruential generator.

// The next number of the sequence.
float Rnd();
// Seeds the sequence from the clock, or from a number.
void Randomize();
void Randomize(double seed);
// Back to the start of the sequence (tests).
void ResetRandomSequence();
