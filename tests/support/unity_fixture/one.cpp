// A file of a library whose helper shares its name with one of two.cpp.
namespace {
double Scale(double x) { return 2 * x; }
}  // namespace
double One(double x) { return Scale(x); }
