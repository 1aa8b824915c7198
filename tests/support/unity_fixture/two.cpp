// In one batch with one.cpp, Scale(int) would silently overload one.cpp's Scale(double).
#define TWO_SCALE 3
static int Scale(int x) { return TWO_SCALE * x; }
int Two(int x) { return Scale(x); }
