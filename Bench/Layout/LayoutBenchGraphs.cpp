/*
 * Makes repeatable random layout problems, gives each vertex a seed rank and order, loads them
 * into a solver and hashes the result. MakeGraph runs one generator and then one seeder; the
 * generators draw through FBuilder, and the seeders borrow the solver's own AssignRanks on a
 * scratch FLayeredLayout. Fill copies a finished graph into the layout to be solved, and
 * HashPositions condenses the solved coordinates into one number. Edges name vertices by index, so
 * the graph and the solver must hold them in the same order.
 */
#include "LayoutBenchGraphs.h"
#include <algorithm>
#include <cstring>
#include <random>

namespace LayoutBench
{
	namespace
	{
		constexpr float PinRow0 = 38.0f;
		constexpr float PinRowStep = 24.0f;

		// Row 0 lies at 38 and row 3 at 38 + 3 * 24 = 110.
		float PinY(int32_t Row)
		{
			return PinRow0 + PinRowStep * static_cast<float>(Row);
		}

		// Collects a graph while drawing its sizes and choices from one random stream. Adding,
		// removing or moving a draw therefore changes what is generated after it, and hashes from
		// before and after no longer compare. NumRows runs parallel to Graph.Vertices, so vertices
		// must go in through AddNode.
		class FBuilder
		{
		public:
			explicit FBuilder(uint32_t Seed) : Random(Seed) {}

			int32_t Uniform(int32_t Lo, int32_t Hi) { return std::uniform_int_distribution<int32_t>(Lo, Hi)(Random); }
			// Uniform includes both ends, so a Percent of 15 accepts the draws 0 to 14, 15 of 100.
			bool Chance(int32_t Percent) { return Uniform(0, 99) < Percent; }

			// A node with Rows pin rows: height 24 * Rows + 36, as the editor estimates it.
			int32_t AddNode(int32_t Rows)
			{
				Graph.Vertices.push_back(FVertex{static_cast<float>(Uniform(220, 400)), 24.0f * Rows + 36.0f, 0, 0});
				NumRows.push_back(Rows);
				return static_cast<int32_t>(Graph.Vertices.size()) - 1;
			}
			void AddEdge(int32_t From, int32_t FromRow, int32_t To, int32_t ToRow, bool bPrimary)
			{
				Graph.Edges.push_back(FEdge{From, To, PinY(FromRow), PinY(ToRow), bPrimary});
			}
			// The max keeps the upper bound from falling below FirstRow, which the distribution
			// requires: a one-row node asked from row 1 gets row 1.
			int32_t RandomRow(int32_t Node, int32_t FirstRow) { return Uniform(FirstRow, std::max(FirstRow, NumRows[Node] - 1)); }

			std::mt19937 Random;
			FGraph Graph;
			std::vector<int32_t> NumRows;
		};

		// Adds events with their chains and feeders until the count is reached. Each AddNode
		// follows a check of the count, so the graph ends with exactly NumVertices vertices, and
		// the last chain may be cut short.
		FGraph MakeBlueprint(int32_t NumVertices, uint32_t Seed)
		{
			FBuilder B(Seed);
			while (static_cast<int32_t>(B.Graph.Vertices.size()) < NumVertices)
			{
				// One event and its execution chain; branches fork a second chain that may merge back.
				int32_t Tail = B.AddNode(B.Uniform(1, 3));
				std::vector<int32_t> Chain{Tail};
				const int32_t Length = B.Uniform(4, 40);
				std::vector<int32_t> OpenBranches;
				for (int32_t Step = 0; Step < Length && static_cast<int32_t>(B.Graph.Vertices.size()) < NumVertices; ++Step)
				{
					const int32_t Node = B.AddNode(B.Uniform(1, 11));
					const bool bBranch = B.Chance(15);
					B.AddEdge(Tail, 0, Node, 0, true);
					// Node is put on OpenBranches only after this test; pushed earlier, it could
					// be taken as its own branch and get an edge to itself.
					if (!OpenBranches.empty() && B.Chance(30))
					{
						// The fork has no nodes of its own: an edge from row 1 of the latest open
						// branch skips ahead to this node. Branches still open when the chain ends
						// get no such edge.
						B.AddEdge(OpenBranches.back(), 1, Node, 0, true);
						OpenBranches.pop_back();
					}
					if (bBranch)
					{
						OpenBranches.push_back(Node);
					}
					// Node is not in Chain yet and the last entry is Tail, so with four entries
					// the draw covers 0 to 2 and the loop spans at least two steps.
					if (Chain.size() > 3 && B.Chance(4))
					{
						// A loop back to an earlier node of the chain.
						B.AddEdge(Node, 1, Chain[B.Uniform(0, static_cast<int32_t>(Chain.size()) - 2)], 0, true);
					}
					Chain.push_back(Node);
					Tail = Node;
				}
				// Data feeders: pure nodes (sometimes fed by pure nodes themselves) into data input rows.
				for (const int32_t Consumer : Chain)
				{
					// Row 0 carries the execution edge, so a node with one row has no data row to
					// feed.
					const int32_t NumFeeders = B.NumRows[Consumer] > 1 ? B.Uniform(0, 2) : 0;
					for (int32_t Feeder = 0; Feeder < NumFeeders && static_cast<int32_t>(B.Graph.Vertices.size()) < NumVertices; ++Feeder)
					{
						const int32_t Pure = B.AddNode(B.Uniform(1, 4));
						B.AddEdge(Pure, B.RandomRow(Pure, 0), Consumer, B.RandomRow(Consumer, 1), false);
						if (B.Chance(35) && static_cast<int32_t>(B.Graph.Vertices.size()) < NumVertices)
						{
							const int32_t Input = B.AddNode(B.Uniform(1, 3));
							B.AddEdge(Input, 0, Pure, B.RandomRow(Pure, 0), false);
						}
						// The draw starts at 1 to leave out the event. Chain has a second entry
						// here, since a chain cut off right after its event has used up the vertex
						// count and gets no feeders.
						if (B.Chance(10))
						{
							// A value used again elsewhere in the same event's chain.
							const int32_t Other = Chain[B.Uniform(1, static_cast<int32_t>(Chain.size()) - 1)];
							B.AddEdge(Pure, 0, Other, B.RandomRow(Other, 1), false);
						}
					}
				}
			}
			return B.Graph;
		}

		// Every vertex of rank group g > 0 has an edge from group g - 1, so its longest-path rank is g,
		// and at most one more from up to MaxSpan groups back: spans stay between 1 and MaxSpan.
		FGraph MakeRandomDag(int32_t NumVertices, uint32_t Seed)
		{
			FBuilder B(Seed);
			constexpr int32_t PerRank = 10;
			constexpr int32_t MaxSpan = 4;
			for (int32_t Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				B.AddNode(B.Uniform(1, 11));
				// AssignPluginSeeds later takes this rank as given: vertex 37 goes to group 3.
				B.Graph.Vertices.back().Rank = Vertex / PerRank;
			}
			const auto RandomIn = [&B, NumVertices](int32_t Group) { return std::min(NumVertices - 1, Group * PerRank + B.Uniform(0, PerRank - 1)); };
			// The first group has none before it. Edges run from a lower group to a higher one, so
			// no cycle can arise.
			for (int32_t Vertex = PerRank; Vertex < NumVertices; ++Vertex)
			{
				const int32_t Group = Vertex / PerRank;
				const int32_t From = RandomIn(Group - 1);
				B.AddEdge(From, B.RandomRow(From, 0), Vertex, B.RandomRow(Vertex, 0), B.Chance(30));
				if (B.Chance(50))
				{
					// Vertex 37 with a drawn span of 4 would reach group -1; the max makes it
					// group 0, vertices 0 to 9.
					const int32_t Far = RandomIn(std::max(0, Group - B.Uniform(1, MaxSpan)));
					B.AddEdge(Far, B.RandomRow(Far, 0), Vertex, B.RandomRow(Vertex, 0), B.Chance(30));
				}
			}
			return B.Graph;
		}

		FGraph MakeChain(int32_t NumVertices, uint32_t Seed)
		{
			FBuilder B(Seed);
			for (int32_t Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				B.AddNode(B.Uniform(1, 11));
				if (Vertex > 0)
				{
					B.AddEdge(Vertex - 1, 0, Vertex, 0, true);
				}
			}
			return B.Graph;
		}

		// The seeds the plug-in derives: layers by longest path over the graph with the edges that close
		// cycles reversed (or the generator's own ranks), vertices off the primary flow pulled to the layer
		// left of their consumers, then orders by one downward and one upward barycentre sweep.
		void AssignPluginSeeds(FGraph& Graph, bool bGivenRanks)
		{
			// A scratch solver filled in the graph's order, so that Ranker.Vertices[Vertex] below
			// is the same vertex as Graph.Vertices[Vertex].
			FLayeredLayout Ranker;
			for (const FVertex& V : Graph.Vertices)
			{
				Ranker.AddVertex(V.Width, V.Height);
			}
			for (const FEdge& E : Graph.Edges)
			{
				Ranker.AddEdge(E.From, E.To, E.FromPortY, E.ToPortY, E.bPrimary);
			}
			const int32_t NumVertices = static_cast<int32_t>(Graph.Vertices.size());
			for (int32_t Vertex = 0; bGivenRanks && Vertex < NumVertices; ++Vertex)
			{
				Ranker.SetSeedRank(Vertex, Graph.Vertices[Vertex].Rank);
			}
			Ranker.AssignRanks();
			std::vector<int32_t> Ranks(NumVertices);
			std::vector<bool> HasPrimary(NumVertices, false);
			for (int32_t Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				Ranks[Vertex] = Ranker.Vertices[Vertex].Rank;
			}
			for (const FEdge& E : Graph.Edges)
			{
				if (E.bPrimary)
				{
					HasPrimary[E.From] = HasPrimary[E.To] = true;
				}
			}
			for (int32_t Pass = 0; Pass < 3 && !bGivenRanks; ++Pass)
			{
				// A feeder's own input was added after the feeder's edge to its consumer, so it is
				// visited first and follows one pass later. With input, feeder and consumer in
				// layers 0, 1 and 5, the first pass moves the feeder to 4 and the second the input
				// to 3.
				for (auto It = Graph.Edges.rbegin(); It != Graph.Edges.rend(); ++It)
				{
					// Ranks only rise here: a feeder with consumers in layers 5 and 9 ends in
					// layer 8, whichever edge comes first.
					if (!HasPrimary[It->From] && Ranks[It->To] > Ranks[It->From] + 1)
					{
						Ranks[It->From] = Ranks[It->To] - 1;
					}
				}
			}
			const int32_t MinRank = *std::min_element(Ranks.begin(), Ranks.end());
			int32_t NumRanks = 0;
			for (int32_t Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				// The ranks index Layers below, so the lowest one must become 0.
				Graph.Vertices[Vertex].Rank = Ranks[Vertex] - MinRank;
				NumRanks = std::max(NumRanks, Graph.Vertices[Vertex].Rank + 1);
			}

			std::vector<std::vector<int32_t>> Layers(NumRanks);
			for (int32_t Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				Layers[Graph.Vertices[Vertex].Rank].push_back(Vertex);
			}
			std::vector<double> Position(NumVertices);
			const auto Number = [&](const std::vector<int32_t>& Layer) {
				for (size_t Index = 0; Index < Layer.size(); ++Index)
				{
					Position[Layer[Index]] = static_cast<double>(Index);
				}
			};
			for (const std::vector<int32_t>& Layer : Layers)
			{
				Number(Layer);
			}
			const auto Sweep = [&](bool bDown) {
				std::vector<double> Sum(NumVertices, 0.0);
				std::vector<int32_t> Count(NumVertices, 0);
				for (int32_t Step = 0; Step < NumRanks; ++Step)
				{
					const int32_t Rank = bDown ? Step : NumRanks - 1 - Step;
					std::vector<int32_t>& Layer = Layers[Rank];
					std::fill(Sum.begin(), Sum.end(), 0.0);
					std::fill(Count.begin(), Count.end(), 0);
					for (const FEdge& E : Graph.Edges)
					{
						const int32_t Neighbour = bDown ? -1 : 1;
						// Both ends are tested because an edge that closes a cycle runs from a
						// higher rank to a lower one. Edges that span more than one layer count in
						// neither test.
						if (Graph.Vertices[E.To].Rank == Rank && Graph.Vertices[E.From].Rank == Rank + Neighbour)
						{
							Sum[E.To] += Position[E.From];
							++Count[E.To];
						}
						if (Graph.Vertices[E.From].Rank == Rank && Graph.Vertices[E.To].Rank == Rank + Neighbour)
						{
							Sum[E.From] += Position[E.To];
							++Count[E.From];
						}
					}
					// The key is the mean position of the neighbours: 1 and 4 give 2.5. A vertex
					// without neighbours in that layer keeps its own position as key, and the
					// stable sort leaves ties in their present order.
					std::stable_sort(Layer.begin(), Layer.end(), [&](int32_t A, int32_t Bv) {
						const double KeyA = Count[A] ? Sum[A] / Count[A] : Position[A];
						const double KeyB = Count[Bv] ? Sum[Bv] / Count[Bv] : Position[Bv];
						return KeyA < KeyB;
					});
					// Renumbered only after the sort, whose comparison reads Position, and before
					// the next step, which takes its means from this layer.
					Number(Layer);
				}
			};
			Sweep(true);
			Sweep(false);
			for (int32_t Vertex = 0; Vertex < NumVertices; ++Vertex)
			{
				Graph.Vertices[Vertex].Order = static_cast<int32_t>(Position[Vertex]);
			}
		}

		// Longest-path ranks as the solver computes them without seeds, and the creation order.
		void AssignCreationOrderSeeds(FGraph& Graph)
		{
			FLayeredLayout Ranker;
			for (const FVertex& V : Graph.Vertices)
			{
				Ranker.AddVertex(V.Width, V.Height);
			}
			for (const FEdge& E : Graph.Edges)
			{
				Ranker.AddEdge(E.From, E.To, E.FromPortY, E.ToPortY, E.bPrimary);
			}
			Ranker.AssignRanks();
			for (size_t Vertex = 0; Vertex < Graph.Vertices.size(); ++Vertex)
			{
				Graph.Vertices[Vertex].Rank = Ranker.Vertices[static_cast<int32>(Vertex)].Rank;
				// These orders run over the whole graph and leave gaps within a layer, such as 3
				// and 17.
				Graph.Vertices[Vertex].Order = static_cast<int32_t>(Vertex);
			}
		}
	}

	const char* FamilyName(EFamily Family)
	{
		switch (Family)
		{
		case EFamily::Blueprint: return "blueprint";
		case EFamily::RandomDag: return "dag";
		case EFamily::Chain: return "chain";
		case EFamily::BlueprintCreationOrder: return "blueprint-creation-order";
		}
		return "";
	}

	FGraph MakeGraph(EFamily Family, int32_t NumVertices, uint32_t Seed)
	{
		FGraph Graph;
		switch (Family)
		{
		case EFamily::Blueprint: Graph = MakeBlueprint(NumVertices, Seed); break;
		case EFamily::RandomDag: Graph = MakeRandomDag(NumVertices, Seed); break;
		case EFamily::Chain: Graph = MakeChain(NumVertices, Seed); break;
		// The same seed gives the same vertices and edges as Blueprint, so the two families differ
		// only in their rank and order seeds.
		case EFamily::BlueprintCreationOrder: Graph = MakeBlueprint(NumVertices, Seed); break;
		}
		Graph.Name = std::string(FamilyName(Family)) + "-" + std::to_string(NumVertices);
		if (Family == EFamily::BlueprintCreationOrder)
		{
			AssignCreationOrderSeeds(Graph);
		}
		else
		{
			// Only MakeRandomDag fills in ranks of its own, so only its graphs skip the feeder
			// pull.
			AssignPluginSeeds(Graph, Family == EFamily::RandomDag);
		}
		return Graph;
	}

	// Expects an empty Layout, since edges are added with the graph's own vertex indices.
	void Fill(FLayeredLayout& Layout, const FGraph& Graph, bool bSeeded)
	{
		Layout.Vertices.Reserve(static_cast<int32>(Graph.Vertices.size()));
		Layout.Edges.Reserve(static_cast<int32>(Graph.Edges.size()));
		for (const FVertex& V : Graph.Vertices)
		{
			const int32 Vertex = Layout.AddVertex(V.Width, V.Height);
			if (bSeeded)
			{
				Layout.SetSeedRank(Vertex, V.Rank);
				Layout.SetSeedOrder(Vertex, V.Order);
			}
		}
		for (const FEdge& E : Graph.Edges)
		{
			Layout.AddEdge(E.From, E.To, E.FromPortY, E.ToPortY, E.bPrimary);
		}
	}

	uint64_t HashPositions(const FLayeredLayout& Layout)
	{
		// FNV-1a over the bit patterns of X and Y.
		uint64_t Hash = 14695981039346656037ull;
		const auto Mix = [&Hash](float Value) {
			uint32_t Bits;
			std::memcpy(&Bits, &Value, sizeof(Bits));
			for (int32_t Byte = 0; Byte < 4; ++Byte)
			{
				// Shifting takes the lowest byte first whatever the machine's byte order: 1.0f,
				// 0x3f800000, enters as 00, 00, 80, 3f.
				Hash = (Hash ^ ((Bits >> (8 * Byte)) & 0xffu)) * 1099511628211ull;
			}
		};
		for (const FLayeredLayout::FCoreVertex& Vertex : Layout.Vertices)
		{
			Mix(Vertex.X);
			Mix(Vertex.Y);
		}
		return Hash;
	}
}
