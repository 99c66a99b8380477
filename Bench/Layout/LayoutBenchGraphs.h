#pragma once

#include "OrlixLayeredLayout.h"
#include <cstdint>
#include <string>
#include <vector>

// Generated layout problems shared by the layout benchmark and the peer comparison.
namespace LayoutBench
{
	enum class EFamily
	{
		// Execution chains from events with branches, loops (cycles) and merges, pure data feeders;
		// node sizes 220-400 x 60-300 and pins on the rows 38 + 24k, as the editor estimates them.
		Blueprint,
		// A random acyclic graph over ranks of about ten vertices; every edge spans one to four ranks.
		RandomDag,
		// One primary chain.
		Chain,
		// The Blueprint graphs seeded the simple way a caller might seed them: longest-path ranks over the
		// graph with the edges that close cycles reversed, orders by creation (vertex index), no feeder pull.
		BlueprintCreationOrder,
	};

	struct FVertex
	{
		float Width;
		float Height;
		// The seeds the plug-in would give: dense layers and an order within each.
		int32_t Rank;
		int32_t Order;
	};

	struct FEdge
	{
		int32_t From;
		int32_t To;
		float FromPortY;
		float ToPortY;
		bool bPrimary;
	};

	struct FGraph
	{
		std::string Name;
		std::vector<FVertex> Vertices;
		std::vector<FEdge> Edges;
	};

	const char* FamilyName(EFamily Family);
	FGraph MakeGraph(EFamily Family, int32_t NumVertices, uint32_t Seed = 1);
	// Adds the graph to a solver, with every rank and order seeded when asked.
	void Fill(FLayeredLayout& Layout, const FGraph& Graph, bool bSeeded);
	// A hash of the bits of every solved position (dummies included), to show that two builds lay out alike.
	uint64_t HashPositions(const FLayeredLayout& Layout);
}
