// How a navigation mesh is baked: the agent it is made for and the voxel resolution.
#pragma once

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;          // world units; the mesh keeps this far from obstacles
    float agentHeight = 2.f;           // world units; lower clearances are not walkable
    float agentMaxClimb = 0.4f;        // world units; steps up to this height are walkable
    float agentMaxSlope = 45.f;        // degrees
    float cellSize = 0.5f;             // world units per voxel across; smaller is finer and slower [Limit: > 0]
    float cellHeight = 0.2f;           // world units per voxel up [Limit: > 0]
    float regionMinSize = 8.f;         // voxels (side of a square); smaller islands are dropped
    float regionMergeSize = 20.f;      // voxels (side of a square); smaller regions merge into neighbours
    float edgeMaxLength = 12.f;        // world units; longer polygon edges are split
    float edgeMaxError = 1.3f;         // voxels; how far simplified outlines may stray
    float detailSampleDistance = 6.f;  // voxels; 0 skips height detail (flat ground needs none)
    float detailSampleMaxError = 1.f;  // voxels up
};

}  // namespace engine
