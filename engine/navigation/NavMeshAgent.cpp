// An agent's part of the crowd: joining, destinations, teleports, arrival and the pose it
// writes back to its object.
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kSameTarget = 0.01f;  // world units: a destination this close is the one it has
constexpr float kAdjustTarget = 1.f;  // world units: a target moved less keeps its path, adjusted
constexpr float kTeleported = 0.1f;   // world units the object may be moved by others before a warp
constexpr float kArrived = 0.1f;      // world units: at the destination even with no stopping distance
constexpr float kStalled = 0.1f;      // world units per second: this slow within a radius of the end is there

Vec3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (system)
        system->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    if (NavigationSystem* navigation = NavigationSystem::Get())
        navigation->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (system)
        system->RemoveAgent(*this);
    hasTarget = false;
    arrived = false;
    currentVelocity = Vec3(0);
    remaining = 0;
}

void NavMeshAgent::PushParameters() {
    dtCrowdAgentParams params{};
    params.radius = std::clamp(radius, 0.f, NavigationSystem::kMaxAgentRadius);
    params.height = std::max(height, 0.01f);
    params.maxAcceleration = std::max(acceleration, 0.f);
    params.maxSpeed = std::max(speed, 0.f);
    params.collisionQueryRange = std::max(params.radius, 0.1f) * 12.f;
    params.pathOptimizationRange = std::max(params.radius, 0.1f) * 30.f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.f;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = this;
    system->crowd()->updateAgentParameters(crowdIndex, &params);
    pushedSpeed = speed;
    pushedAcceleration = acceleration;
    pushedRadius = radius;
    pushedHeight = height;
}

void NavMeshAgent::JoinCrowd(Vec3 position) {
    dtCrowd* crowd = system ? system->crowd() : nullptr;
    if (!crowd || crowdIndex >= 0)
        return;
    Vec3 onMesh;
    dtPolyRef polygon = 0;
    if (!system->navMesh()->Nearest(position, onMesh, polygon)) {
        Log::Error("NavMeshAgent on '{}': no navigation mesh point near ({}, {}, {})", gameObject().name, position.x,
                   position.y, position.z);
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    crowdIndex = crowd->addAgent(&onMesh.x, &params);
    if (crowdIndex < 0) {
        Log::Error("NavMeshAgent on '{}': the crowd is full ({} agents)", gameObject().name,
                   NavigationSystem::kMaxAgents);
        return;
    }
    PushParameters();
    written = onMesh + Vec3(0, baseOffset, 0);
    transform().position(written);
    currentVelocity = Vec3(0);
    if (hasTarget && !arrived)
        RequestTarget();
}

void NavMeshAgent::LeaveCrowd() {
    if (crowdIndex >= 0 && system && system->crowd())
        system->crowd()->removeAgent(crowdIndex);
    crowdIndex = -1;
}

bool NavMeshAgent::SetDestination(Vec3 wanted) {
    if (!std::isfinite(wanted.x) || !std::isfinite(wanted.y) || !std::isfinite(wanted.z)) {
        Log::Error("NavMeshAgent.SetDestination on '{}': the destination is not a finite point", gameObject().name);
        return false;
    }
    if (crowdIndex < 0) {
        // Kept for when a mesh arrives; said once, since callers set destinations every frame.
        target = wanted;
        hasTarget = true;
        arrived = false;
        if (!reportedNoMesh) {
            Log::Error("NavMeshAgent on '{}' is not on a navigation mesh", gameObject().name);
            reportedNoMesh = true;
        }
        return false;
    }
    Vec3 onMesh;
    dtPolyRef polygon = 0;
    if (!system->navMesh()->Nearest(wanted, onMesh, polygon))
        return false;
    const bool failed = system->crowd()->getAgent(crowdIndex)->targetState == DT_CROWDAGENT_TARGET_FAILED;
    if (hasTarget && !failed && glm::distance(onMesh, target) < kSameTarget)
        return true;  // the same place again: keep the path (or the arrival) it has
    const bool hadPath = hasTarget && !arrived && !failed;
    target = onMesh;
    hasTarget = true;
    arrived = false;
    if (hadPath)
        SyncTarget();
    else
        RequestTarget();
    return true;
}

void NavMeshAgent::SyncTarget() {
    if (glm::distance(target, requested) < kSameTarget)
        return;
    const dtCrowdAgent* agent = system->crowd()->getAgent(crowdIndex);
    const bool near = glm::distance(target, requested) < kAdjustTarget;
    if (near && agent->targetState != DT_CROWDAGENT_TARGET_VALID && agent->targetState != DT_CROWDAGENT_TARGET_NONE)
        return;  // a plan is on its way: let it finish, then slide its end (each frame checks)
    if (near && agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // A target that creeps (a chased tornado) slides its path's end instead of planning anew,
        // so an agent whose destination changes every frame never waits on fresh paths.
        dtCrowdAgent* editable = system->crowd()->getEditableAgent(crowdIndex);
        const dtQueryFilter* filter = system->crowd()->getFilter(editable->params.queryFilterType);
        if (editable->corridor.moveTargetPosition(&target.x, &system->navMesh()->query(), filter) &&
            glm::distance(FromDetour(editable->corridor.getTarget()), target) < kSameTarget) {
            editable->targetRef = editable->corridor.getLastPoly();
            dtVcopy(editable->targetPos, editable->corridor.getTarget());
            requested = target;
            return;
        }
    }
    RequestTarget();
}

void NavMeshAgent::RequestTarget() {
    Vec3 onMesh;
    dtPolyRef polygon = 0;
    if (!system->navMesh()->Nearest(target, onMesh, polygon))
        return;
    target = onMesh;
    requested = onMesh;
    system->crowd()->requestMoveTarget(crowdIndex, polygon, &onMesh.x);
}

void NavMeshAgent::ResetPath() {
    hasTarget = false;
    arrived = false;
    remaining = 0;
    if (crowdIndex >= 0)
        system->crowd()->resetMoveTarget(crowdIndex);
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!system || !system->crowd()) {
        Log::Error("NavMeshAgent.Warp on '{}': there is no navigation mesh", gameObject().name);
        return false;
    }
    LeaveCrowd();
    JoinCrowd(position);
    return crowdIndex >= 0;
}

void NavMeshAgent::BeforeCrowdUpdate() {
    if (crowdIndex < 0)
        return;
    if (glm::distance(transform().position(), written) > kTeleported) {
        Warp(transform().position());
        if (crowdIndex < 0)
            return;
    }
    if (speed != pushedSpeed || acceleration != pushedAcceleration || radius != pushedRadius || height != pushedHeight)
        PushParameters();
    if (hasTarget && !arrived)
        SyncTarget();  // a destination that moved while a plan was on its way
}

float NavMeshAgent::MeasureRemaining() const {
    const dtCrowdAgent* agent = system->crowd()->getAgent(crowdIndex);
    const Vec3 here = FromDetour(agent->npos);
    if (!hasTarget)
        return 0;
    if (arrived || agent->targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::distance(here, target);
    float sum = 0;
    Vec3 from = here;
    for (int i = 0; i < agent->ncorners; ++i) {
        const Vec3 corner = FromDetour(&agent->cornerVerts[i * 3]);
        sum += glm::distance(from, corner);
        from = corner;
    }
    const bool reachesEnd = agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!reachesEnd)
        sum += glm::distance(from, FromDetour(agent->corridor.getTarget()));
    return sum;
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    if (crowdIndex < 0)
        return;
    dtCrowdAgent* agent = system->crowd()->getEditableAgent(crowdIndex);
    currentVelocity = FromDetour(agent->vel);
    remaining = MeasureRemaining();
    const bool pathToTarget = glm::distance(target, requested) < kSameTarget;
    if (hasTarget && !arrived && pathToTarget && agent->targetState == DT_CROWDAGENT_TARGET_VALID) {
        const bool lastLeg = agent->ncorners == 0 || (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END);
        // A destination on the mesh's edge may hold the agent a little off (the crowd keeps it
        // clear of the boundary): slowed to a halt within its radius, it is there too.
        const bool stalled = remaining <= radius && glm::length(currentVelocity) < kStalled;
        if (lastLeg && (remaining <= std::max(stoppingDistance, kArrived) || stalled)) {
            // Arrived: stop where it stands rather than coasting past the destination.
            system->crowd()->resetMoveTarget(crowdIndex);
            dtVset(agent->vel, 0, 0, 0);
            dtVset(agent->nvel, 0, 0, 0);
            dtVset(agent->dvel, 0, 0, 0);
            currentVelocity = Vec3(0);
            arrived = true;
        }
    }
    written = FromDetour(agent->npos) + Vec3(0, baseOffset, 0);
    transform().position(written);
    Turn(dt);
}

void NavMeshAgent::Turn(float dt) {
    const Vec3 flat{currentVelocity.x, 0, currentVelocity.z};
    if (!updateRotation || glm::dot(flat, flat) < 0.01f)
        return;
    const Quat wanted = LookRotation(glm::normalize(flat));
    const Quat current = transform().rotation();
    const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(current) * wanted)));
    const float step = angularSpeed * dt;
    transform().rotation(angle <= step || angle < 1e-3f ? wanted : glm::slerp(current, wanted, step / angle));
}

}  // namespace engine
