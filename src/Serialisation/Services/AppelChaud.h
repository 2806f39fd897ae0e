#pragma once
// The functions that every remote call runs (its proxy, its dispatcher, the call formatter and the steps of its
// values) go to the hot section of their unit: they then fill some five pages of code instead of spreading over
// twenty among unrelated code, wherever the rest of the libraries moves them from one build to the next.
#define ORQ_APPEL_CHAUD [[gnu::hot]]
