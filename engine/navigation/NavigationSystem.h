// Owns the baked navigation mesh and the DetourCrowd that moves every agent on it. An engine
// system: created by the first agent or bake; its AfterUpdate hook runs the crowd once per
// frame, after the game's Update, so destinations set in Update take effect the same frame.
#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/navigation/NavMeshData.h"

#include <memory>
#include <vector>

class dtCrowd;

namespace engine {

class NavMeshAgent;

class NavigationSystem : public FrameSystem {
public:
    static constexpr int kMaxAgents = 256;
    static constexpr float kMaxAgentRadius = 4.f;  // world units; larger agents steer as this size

    NavigationSystem();
    ~NavigationSystem() override;

    // The application's system, created on first use; nullptr (one error line) without one.
    static NavigationSystem* Get();
    static NavigationSystem* Find();

    // Replaces the mesh (nullptr clears it); agents move over to the new one where they stand.
    void SetNavMesh(std::unique_ptr<NavMeshData> data);
    const NavMeshData* navMesh() const { return data.get(); }
    dtCrowd* crowd() const { return agentCrowd; }

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

    void AfterUpdate() override;

private:
    std::unique_ptr<NavMeshData> data;
    dtCrowd* agentCrowd = nullptr;
    std::vector<NavMeshAgent*> agents;  // enabled agents, in the order they were enabled
};

}  // namespace engine
