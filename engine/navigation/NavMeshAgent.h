// Moves its object over the navigation mesh toward a destination, around obstacles and other
// agents (DetourCrowd). Each frame after Update it writes the object's position (and turns it
// toward where it goes). An object placed elsewhere by its transform is warped to the nearest
// mesh point. A destination off the mesh, or out of reach, becomes the nearest point the agent
// can reach. Disabling the agent (or its object) takes it out of the crowd and clears its path.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // world units per second, top speed
    float acceleration = 8.f;      // world units per second², toward the wanted velocity
    float angularSpeed = 120.f;    // degrees per second the object turns toward its motion
    float stoppingDistance = 0.f;  // world units: within this of the destination it stops
    float radius = 0.5f;           // world units, for steering around other agents
    float height = 2.f;            // world units
    float baseOffset = 0.f;        // world units from the mesh surface up to the object's pivot
    bool updateRotation = true;    // turn the object toward its motion

    ~NavMeshAgent() override;

    // Starts (or changes) the way to `target`. False when the agent is not on a mesh.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return hasTarget ? target : transform().position(); }
    bool hasPath() const { return hasTarget && !arrived; }
    void ResetPath();

    // Moves the agent at once to the mesh point nearest `position`; the path goes on from there.
    bool Warp(Vec3 position);

    bool isOnNavMesh() const { return crowdIndex >= 0; }
    Vec3 velocity() const { return currentVelocity; }
    // Along the path, world units; 0 without a destination.
    float remainingDistance() const { return remaining; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    void JoinCrowd(Vec3 position);
    void LeaveCrowd();
    void RequestTarget();
    void SyncTarget();
    void PushParameters();
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    float MeasureRemaining() const;
    void Turn(float dt);

    NavigationSystem* system = nullptr;
    int crowdIndex = -1;
    bool hasTarget = false;
    bool arrived = false;
    bool reportedNoMesh = false;
    Vec3 target{0};     // the destination, moved onto the mesh
    Vec3 requested{0};  // where the crowd's path was last asked to end
    Vec3 written{0};    // the position this agent last gave its object
    Vec3 currentVelocity{0};
    float remaining = 0;
    float pushedSpeed = -1, pushedAcceleration = -1, pushedRadius = -1, pushedHeight = -1;
};

}  // namespace engine
