// The projection and the camera of each program's frame: records and plain arithmetic, no GL.
// Angles in radians, distances in world units.
#pragma once

// gluPerspective's near and far planes; the field of view and aspect are fov and ratioxy.
struct Projection {
    double nearPlane, farPlane;
};

// What gluLookAt is given; the up vector is always +y.
struct LookAt {
    double eye[3], centre[3];
};

// A camera that follows the figure: it stands cerca from the figure in the ground plane, on the
// side opposite the direction (sin a, cos a) with a = heading - r, so r = 0 puts it straight
// behind him. Its eye and aim points stand at fixed heights above the figure's base, raised by
// the bob scaled by eyeBob and aimBob.
struct ChaseCamera {
    double eyeHeight, eyeBob, aimHeight, aimBob;
};

// A camera on a horizontal circle of radius cerca at a fixed height around the vertical axis
// through the origin, looking at the origin; r = 0 puts it on the +x axis.
struct CircleCamera {
    double height;
};

LookAt chase(const ChaseCamera& c, float x, float y, float z, float heading, float r, float cerca,
             float bob);
LookAt circle(const CircleCamera& c, float r, float cerca);

inline constexpr Projection kSceneProjection = {2.2, 50};
inline constexpr ChaseCamera kSceneCamera = {1, 3, 0.5, 0.2};
inline constexpr Projection kPlainProjection = {2, 50};
inline constexpr ChaseCamera kPlainCamera = {1, 0, 0.5, 0}; // no bob
inline constexpr Projection kPoserProjection = {0.5, 100};
inline constexpr CircleCamera kPoserCamera = {0.3};
