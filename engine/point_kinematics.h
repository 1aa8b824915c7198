#pragma once
// Motion of points of the mechanism at a solved position: every vector end, every user
// point (a vector end plus an offset vector turning with the vector) and every centre of
// mass, composed along the contours in solving order from each contour's start point.
// Velocities and accelerations are the exact time derivatives of the composed radius
// vectors, taken from the vectors' own rates (independent of the differentiation method).
//
// One walk over the contours (ContourWalk) serves every point of the position, so the
// tracks of all vectors and points cost time in proportion to the number of vectors.
#include <cstdint>
#include <vector>

#include "model/contour_record.h"
#include "model/model_record.h"
#include "model/tracks.h"
#include "model/units.h"
#include "model/vector_record.h"

// Position, velocity and acceleration (x, y, z) of a point.
struct TrackPoint {
    long double p[3] = {0, 0, 0};
    long double v[3] = {0, 0, 0};
    long double a[3] = {0, 0, 0};
};

// Components of the member (r, alpha, beta) with their first and second time derivatives.
// Planar: x = r cos(alpha), y = r sin(alpha), z = 0. Spatial: y = r sin(alpha),
// x = r cos(alpha) cos(beta), z = r cos(alpha) sin(beta).
TrackPoint MemberComponents(bool spatial, long double r, long double alpha, long double beta,
                            const long double rate[3], const long double accel[3]);

// Sum of two motions.
TrackPoint AddMotion(const TrackPoint& a, const TrackPoint& b);

class SolveContext;

// The contours of one solved position walked in solving order. Each entry is one place of
// a vector in a contour, with the motion of the vector's start there. The end of a vector
// at an entry is its start plus the vector; the walk goes on from the end of every entry
// (a repeated entry too, as the contour sum counts it), and from the end lengthened by the
// change the contour needs when the contour failed to close at that vector (lengthenBroken).
class ContourWalk {
public:
    struct Entry {
        int order;       // index in the solving order
        int contour;     // contour number
        int k;           // place in the contour
        int vector;      // vector number 1-500
        bool first;      // the first place of the vector in this contour
        bool broken;     // the contour failed to close at this vector (first place only)
        double change;   // the length change the contour needs (broken only)
        TrackPoint start;
        TrackPoint end;  // the end of the vector, not lengthened
    };

    // Walks the position. A contour that starts at the end of another vector takes that
    // end as the walk last reached it (with its velocity and acceleration); when the walk
    // has not reached it yet, from `startTracks` (the current X..Wz of that vector's
    // track) when given, else it starts at rest at its start offset. Contour and vector
    // numbers outside their arrays are skipped.
    void Build(int spatial, int contourCount, const int32_t* contourOrder, const CONTUR* contours,
               const Vector* table, bool lengthenBroken, const Point_K* startTracks);

    bool Spatial() const { return spatial_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Index of the entry whose values the track of vector v takes: the last first place of
    // v in the walk; -1 when v is in no walked contour.
    int TrackEntry(int v) const { return (v >= 1 && v <= MaxVectorNumber) ? trackEntry_[v] : -1; }
    // Index of the last entry at which a contour failed to close at vector v; -1 when none.
    int BreakEntry(int v) const { return (v >= 1 && v <= MaxVectorNumber) ? breakEntry_[v] : -1; }
    const Vector* Table() const { return table_; }
    // True when a contour took its start from startTracks (its start vector not reached).
    bool UsedStartTracks() const { return usedStartTracks_; }
    // Motion of the end of the vector of entry e (not lengthened).
    const TrackPoint& End(int e) const { return entries_[e].end; }
    // Motion of the point laid off from the end of the vector of entry e by the offset
    // (d, dAlpha, dBeta), turning with the vector.
    TrackPoint OffsetPoint(int e, const double offset[3]) const;
    // Motion of a point at (rho, alpha + a, beta + b) from the start of the vector of
    // entry e, turning with the vector (a centre of mass).
    TrackPoint CentrePoint(int e, double rho, double a, double b) const;

private:
    bool spatial_ = false;
    bool usedStartTracks_ = false;
    const Vector* table_ = nullptr;
    std::vector<Entry> entries_;
    int trackEntry_[VectorTableSize] = {};
    int breakEntry_[VectorTableSize] = {};
};

// Writes the motion into the nine channels (current y) of a track.
void SetTrackValues(Arg9& track, const TrackPoint& m);

// Stores point P at position pos from a walk of that position: P's nine channel values and
// abscissas (pos; for the track of a vector itself, channels 0-3 carry 0 or, when its
// contour failed to close there, the break point and the length change), then P's record
// at pos. A point whose vector is in no walked contour keeps its values; its record is
// still written when the walk holds any vector. `vectorTracks` (501, by vector number) tells
// a vector's own track from a user point. Records go to the run's series store and the
// break points to its ContourBreakPoint. True when the record was written; a record not
// written is a problem of the run.
bool ComputePointKinematics(SolveContext& ctx, Point_K& P, const ContourWalk& walk, int pos,
                            Point_K* vectorTracks);

// Writes the break marker of every contour of the walk that failed to close into the
// failing vector's track: abscissas of channels 0-2 = the break point (the end in the
// track moved by the change along the vector), of channel 3 = the change; the record at
// pos is written. Fills the run's ContourBreakPoint. False when a record was not written (a
// problem of the run).
bool WriteBreakMarkers(SolveContext& ctx, const ContourWalk& walk, int pos, Point_K* vectorTracks);

// One point at the solved position, walking the contours itself: P's record at pos and the
// break markers of the failing vectors' tracks. index, positionCount, activeVectorCount,
// vectorList and units take no part. False when a record was not written.
bool ComputePointKinematics(SolveContext& ctx, Point_K& P, int index, int spatial, int pos, int positionCount,
                            int contourCount, const int32_t* contourOrder,
                            int activeVectorCount, const int32_t* vectorList,
                            const CONTUR* contours, const ED_IZM& units, Vector* table,
                            Point_K* vectorTracks);
