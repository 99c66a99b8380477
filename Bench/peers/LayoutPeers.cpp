// Driver of the peer comparison (see Bench/README.md):
//   LayoutPeers generate DIR SIZE...   writes DIR/<family>-<size>.graph.json for every family and size
//   LayoutPeers ours DIR               lays every graph out with FLayeredLayout, seeded and unseeded
//   LayoutPeers dot DIR                lays every graph out with Graphviz dot through its library
//   LayoutPeers score DIR              scores every DIR/*.layout.json the same way and prints the table
// A layout file holds the engine, the mode, the median solve time of warm runs (start-up excluded),
// every node's top-left corner and every edge's polyline, all in the graph's units with Y downward.
#include "LayoutBenchGraphs.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#if ORLIX_WITH_GRAPHVIZ
#include <graphviz/gvc.h>
#endif
#include <malloc.h>

namespace
{
	using nlohmann::json;
	namespace fs = std::filesystem;

	// Smallest distance between the left edges of neighbouring columns. A rank whose widest node
	// exceeds 220 units (300 minus NodeGap) pushes the next column further right.
	constexpr double RankSpacing = 300.0;
	// Shared by both engines: ColumnLefts keeps this gap right of a rank's widest node, and dot
	// gets it as both nodesep and ranksep.
	constexpr double NodeGap = 80.0;

	// Parsing throws on a file that cannot be opened or is malformed. Nothing in this program
	// catches that, so a bad file ends the run.
	json ReadJson(const fs::path& Path)
	{
		std::ifstream In(Path);
		return json::parse(In);
	}

	// The stream is a temporary, so the file is flushed and closed before this returns.
	void WriteJson(const fs::path& Path, const json& Value)
	{
		std::ofstream(Path) << Value.dump();
	}

	// Reads back what Generate writes. Vertices and edges are plain arrays without keys, so the
	// positions here and in Generate must change together.
	LayoutBench::FGraph GraphFromJson(const json& J)
	{
		LayoutBench::FGraph Graph;
		Graph.Name = J["name"];
		for (const json& V : J["vertices"])
		{
			Graph.Vertices.push_back({V[0].get<float>(), V[1].get<float>(), V[2].get<int32_t>(), V[3].get<int32_t>()});
		}
		for (const json& E : J["edges"])
		{
			Graph.Edges.push_back({E[0].get<int32_t>(), E[1].get<int32_t>(), E[2].get<float>(), E[3].get<float>(), E[4].get<int>() != 0});
		}
		return Graph;
	}

	// Directory iteration has no defined order. Sorting the paths keeps the processing order and
	// the rows of the score table the same from run to run.
	std::vector<fs::path> FilesEndingWith(const fs::path& Dir, const std::string& Suffix)
	{
		std::vector<fs::path> Files;
		for (const fs::directory_entry& Entry : fs::directory_iterator(Dir))
		{
			const std::string Name = Entry.path().filename().string();
			// The strict size test comes first so that the subtraction cannot wrap around. A file
			// named exactly like the suffix is left out.
			if (Name.size() > Suffix.size() && Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
			{
				Files.push_back(Entry.path());
			}
		}
		std::sort(Files.begin(), Files.end());
		return Files;
	}

	// Median wall time of warm runs: one run to warm up, then up to seven within the time budget.
	double MedianMs(const std::function<void()>& Run, double BudgetMs)
	{
		const auto Now = [] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
		Run();
		std::vector<double> Times;
		const double Start = Now();
		// The empty test guarantees one sample even when the budget is already spent. With a
		// budget of 3000 ms and runs of 2000 ms, the second run starts at 2000 and the loop ends
		// at 4000 with two samples.
		while (Times.size() < 7 && (Times.empty() || Now() - Start < BudgetMs))
		{
			const double Begin = Now();
			Run();
			Times.push_back(Now() - Begin);
		}
		std::sort(Times.begin(), Times.end());
		// With an even number of samples this is the upper of the two middle ones: of two samples,
		// the slower.
		return Times[Times.size() / 2];
	}

	// The graph's name becomes the start of the file name and is also stored inside, because Score
	// finds the graph of a layout through it. Without sizes, this just creates the folder.
	int Generate(const fs::path& Dir, const std::vector<int32_t>& Sizes)
	{
		fs::create_directories(Dir);
		for (const LayoutBench::EFamily Family : {LayoutBench::EFamily::Blueprint, LayoutBench::EFamily::RandomDag, LayoutBench::EFamily::Chain})
		{
			for (const int32_t Size : Sizes)
			{
				const LayoutBench::FGraph Graph = LayoutBench::MakeGraph(Family, Size);
				json J{{"name", Graph.Name}, {"vertices", json::array()}, {"edges", json::array()}};
				for (const LayoutBench::FVertex& V : Graph.Vertices)
				{
					J["vertices"].push_back({V.Width, V.Height, V.Rank, V.Order});
				}
				for (const LayoutBench::FEdge& E : Graph.Edges)
				{
					J["edges"].push_back({E.From, E.To, E.FromPortY, E.ToPortY, E.bPrimary ? 1 : 0});
				}
				WriteJson(Dir / (Graph.Name + ".graph.json"), J);
			}
		}
		return 0;
	}

	// A negative port means the middle of the node's side: -1 on a node 120 high gives 60, while 0
	// stays at the top edge.
	float ResolvePort(float PortY, float Height)
	{
		return PortY >= 0.0f ? PortY : Height * 0.5f;
	}

	/**
	 * Left edges of the solved ranks as the plug-in places its columns: rank r + 1 starts RankSpacing right of rank r,
	 * or further when the widest node of rank r needs it (its width and NodeGap), so no node reaches into the next rank
	 * and every wire runs forward. The solver's own X (rank x RankSpacing) ignores widths.
	 */
	std::vector<double> ColumnLefts(const FLayeredLayout& Layout, std::vector<double>& OutWidest)
	{
		OutWidest.assign(static_cast<size_t>(Layout.NumRanks), 0.0);
		for (const FLayeredLayout::FCoreVertex& Vertex : Layout.Vertices)
		{
			// Dummies hold lanes for long wires and must not widen a column. A rank with nothing
			// but dummies keeps a widest value of 0, so the next rank starts RankSpacing further
			// on.
			if (!Vertex.bDummy)
			{
				OutWidest[Vertex.Rank] = std::max<double>(OutWidest[Vertex.Rank], Vertex.Width);
			}
		}
		std::vector<double> Lefts(OutWidest.size(), 0.0);
		for (size_t Rank = 1; Rank < Lefts.size(); ++Rank)
		{
			// A widest node of 200 gives max(300, 280) = 300, and one of 400 gives max(300, 480) =
			// 480.
			Lefts[Rank] = Lefts[Rank - 1] + std::max(RankSpacing, OutWidest[Rank - 1] + NodeGap);
		}
		return Lefts;
	}

	// Writes two layout files per graph, one seeded and one unseeded. Node and edge entries keep
	// the graph's order, because Score matches them by index.
	int LayOutWithOurs(const fs::path& Dir)
	{
		for (const fs::path& File : FilesEndingWith(Dir, ".graph.json"))
		{
			const LayoutBench::FGraph Graph = GraphFromJson(ReadJson(File));
			for (const bool bSeeded : {true, false})
			{
				std::vector<double> Widest;
				// The figure covers filling a new layout, solving it and placing the columns,
				// since each run does all three.
				const double Ms = MedianMs([&] {
					FLayeredLayout Layout;
					LayoutBench::Fill(Layout, Graph, bSeeded);
					Layout.Solve();
					ColumnLefts(Layout, Widest);
				}, 3000.0);
				// The timed layouts are local to the lambda and gone by now, so the graph is
				// solved once more for the result to write. ColumnLefts then refills Widest to
				// match it.
				FLayeredLayout Layout;
				LayoutBench::Fill(Layout, Graph, bSeeded);
				Layout.Solve();
				const std::vector<double> Lefts = ColumnLefts(Layout, Widest);
				json Out{{"graph", Graph.Name}, {"engine", "ours"}, {"mode", bSeeded ? "seeded" : "unseeded"}, {"ms", Ms},
					{"nodes", json::array()}, {"layers", json::array()}, {"edges", json::array()}};
				for (size_t Vertex = 0; Vertex < Graph.Vertices.size(); ++Vertex)
				{
					// Relies on the graph's vertices keeping their indices in the layout. The
					// loop's bound is the graph's own count, so dummies do not end up among the
					// nodes.
					const FLayeredLayout::FCoreVertex& V = Layout.Vertices[static_cast<int32>(Vertex)];
					Out["nodes"].push_back({Lefts[V.Rank], V.Y});
					// Storing the solved rank spares Score from deriving layers from X positions.
					Out["layers"].push_back(V.Rank);
				}
				for (size_t Edge = 0; Edge < Graph.Edges.size(); ++Edge)
				{
					const LayoutBench::FEdge& E = Graph.Edges[Edge];
					const FLayeredLayout::FCoreVertex& From = Layout.Vertices[E.From];
					const FLayeredLayout::FCoreVertex& To = Layout.Vertices[E.To];
					// A wire starts on the right side of its source at the port's height. Points
					// is one flat array of alternating x and y, which Score walks in steps of two.
					json Points{Lefts[From.Rank] + From.Width, From.Y + ResolvePort(E.FromPortY, From.Height)};
					// A long wire runs level through the lane its dummy keeps free across each column it passes, in the
					// direction it runs (an edge that closes a cycle runs back).
					const bool bBackward = To.Rank < From.Rank;
					for (const int32 Dummy : Layout.GetEdgeChain(static_cast<int32>(Edge)))
					{
						const FLayeredLayout::FCoreVertex& D = Layout.Vertices[Dummy];
						const double LaneY = D.Y + D.Height * 0.5;
						const double Left = Lefts[D.Rank];
						const double Right = Left + Widest[D.Rank];
						// Each dummy adds two points at the same height. For a column from 600 to
						// 900, a forward wire gets 600 then 900 and a backward one 900 then 600.
						Points.push_back(bBackward ? Right : Left);
						Points.push_back(LaneY);
						Points.push_back(bBackward ? Left : Right);
						Points.push_back(LaneY);
					}
					// Wires end on the left side of the target, even those that run backward.
					Points.push_back(Lefts[To.Rank]);
					Points.push_back(To.Y + ResolvePort(E.ToPortY, To.Height));
					Out["edges"].push_back(Points);
				}
				WriteJson(Dir / (Graph.Name + ".ours-" + (bSeeded ? "seeded" : "unseeded") + ".layout.json"), Out);
			}
			std::printf("ours: %s\n", Graph.Name.c_str());
		}
		return 0;
	}

#if ORLIX_WITH_GRAPHVIZ
	// Builds a new dot graph for each run, keeps the layout of the last one and converts it to the
	// coordinates the other engine's files use. The handles in Nodes and Edges stay parallel to
	// the graph's vertices and edges.
	int LayOutWithDot(const fs::path& Dir)
	{
		// Graphviz takes node sizes and separations in inches but returns coordinates in points.
		// Dividing the inputs by 72 makes one graph unit one point, so the results need no
		// scaling.
		constexpr double PointsPerInch = 72.0;
		GVC_t* Context = gvContext();
		for (const fs::path& File : FilesEndingWith(Dir, ".graph.json"))
		{
			const LayoutBench::FGraph Graph = GraphFromJson(ReadJson(File));
			Agraph_t* G = nullptr;
			std::vector<Agnode_t*> Nodes;
			std::vector<Agedge_t*> Edges;
			const auto Build = [&] {
				G = agopen(const_cast<char*>("g"), Agdirected, nullptr);
				// With ranks running left to right, ranksep is the horizontal gap between columns
				// and nodesep the vertical gap within one.
				agsafeset(G, const_cast<char*>("rankdir"), const_cast<char*>("LR"), const_cast<char*>(""));
				agsafeset(G, const_cast<char*>("nodesep"), const_cast<char*>(std::to_string(NodeGap / PointsPerInch).c_str()), const_cast<char*>(""));
				agsafeset(G, const_cast<char*>("ranksep"), const_cast<char*>(std::to_string(NodeGap / PointsPerInch).c_str()), const_cast<char*>(""));
				// The old handles belong to a graph that the previous run has closed, so they must
				// go before new ones are added.
				Nodes.clear();
				Edges.clear();
				for (size_t Vertex = 0; Vertex < Graph.Vertices.size(); ++Vertex)
				{
					Agnode_t* Node = agnode(G, const_cast<char*>(std::to_string(Vertex).c_str()), 1);
					agsafeset(Node, const_cast<char*>("shape"), const_cast<char*>("box"), const_cast<char*>(""));
					// Together with the empty label, this keeps each box at exactly the width and
					// height given, so dot solves for the same node sizes.
					agsafeset(Node, const_cast<char*>("fixedsize"), const_cast<char*>("true"), const_cast<char*>(""));
					agsafeset(Node, const_cast<char*>("label"), const_cast<char*>(""), const_cast<char*>(""));
					agsafeset(Node, const_cast<char*>("width"), const_cast<char*>(std::to_string(Graph.Vertices[Vertex].Width / PointsPerInch).c_str()), const_cast<char*>(""));
					agsafeset(Node, const_cast<char*>("height"), const_cast<char*>(std::to_string(Graph.Vertices[Vertex].Height / PointsPerInch).c_str()), const_cast<char*>(""));
					Nodes.push_back(Node);
				}
				for (const LayoutBench::FEdge& E : Graph.Edges)
				{
					// A null name with the create flag makes a new edge even between two nodes
					// already joined, so parallel edges stay separate and Edges keeps the graph's
					// indices.
					Agedge_t* Edge = agedge(G, Nodes[E.From], Nodes[E.To], nullptr, 1);
					// Dot tries harder to keep heavier edges short and straight, which favours the
					// primary edges here.
					agsafeset(Edge, const_cast<char*>("weight"), const_cast<char*>(E.bPrimary ? "10" : "1"), const_cast<char*>(""));
					Edges.push_back(Edge);
				}
			};
			const auto Now = [] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
			// One run to warm up, then up to seven timed ones within 20 seconds; the last one is kept.
			std::vector<double> Times;
			const double Start = Now();
			for (int Run = 0;; ++Run)
			{
				Build();
				// The clock starts after Build, so the time covers the layout call and not the
				// making of the graph.
				const double Begin = Now();
				gvLayout(Context, G, "dot");
				if (Run > 0)
				{
					Times.push_back(Now() - Begin);
				}
				// Requiring run 1 guarantees a timed sample. The warm-up counts toward the 20
				// seconds: at 12 seconds a layout, the loop ends after run 1 with one sample.
				// Leaving before the clean-up below keeps the last layout readable.
				if (Run >= 1 && (Run == 7 || Now() - Start > 20000.0))
				{
					break;
				}
				// The layout's data hangs on the graph, so it is released before the graph is
				// closed.
				gvFreeLayout(Context, G);
				agclose(G);
			}
			std::sort(Times.begin(), Times.end());
			// Dot's Y axis points up. Subtracting from the upper edge of the bounding box turns it
			// downward, as the layout files need.
			const double Top = GD_bb(G).UR.y;
			json Out{{"graph", Graph.Name}, {"engine", "dot"}, {"mode", "unseeded"}, {"ms", Times[Times.size() / 2]},
				{"nodes", json::array()}, {"edges", json::array()}};
			for (size_t Vertex = 0; Vertex < Nodes.size(); ++Vertex)
			{
				const pointf Centre = ND_coord(Nodes[Vertex]);
				// Dot reports centres, and the file wants top-left corners. With Top 500, a centre
				// at 450 and a height of 60, the top edge is 500 - 450 - 30 = 20.
				Out["nodes"].push_back({Centre.x - Graph.Vertices[Vertex].Width * 0.5, Top - Centre.y - Graph.Vertices[Vertex].Height * 0.5});
			}
			for (Agedge_t* Edge : Edges)
			{
				json Points = json::array();
				// An edge without a curve still gets an empty array, so later edges keep their
				// indices. Otherwise the curve's control points are written, and Score measures
				// the polyline through them.
				if (ED_spl(Edge) && ED_spl(Edge)->size > 0)
				{
					const bezier& Curve = ED_spl(Edge)->list[0];
					for (int Index = 0; Index < Curve.size; ++Index)
					{
						Points.push_back(Curve.list[Index].x);
						Points.push_back(Top - Curve.list[Index].y);
					}
				}
				Out["edges"].push_back(Points);
			}
			gvFreeLayout(Context, G);
			agclose(G);
			WriteJson(Dir / (Graph.Name + ".dot-unseeded.layout.json"), Out);
			std::printf("dot: %s\n", Graph.Name.c_str());
		}
		gvFreeContext(Context);
		return 0;
	}
#endif

	// One straight piece of a wire. Edge is the index of its edge in the graph and keeps a wire
	// from being counted as crossing itself.
	struct FSegment
	{
		double X0, Y0, X1, Y1;
		int32_t Edge;
	};

	// The sign tells on which side of the line from A to B the point C lies, and zero means on the
	// line. For A (0,0), B (10,0) and C (5,5) the result is 50.
	double Cross(double Ax, double Ay, double Bx, double By, double Cx, double Cy)
	{
		return (Bx - Ax) * (Cy - Ay) - (By - Ay) * (Cx - Ax);
	}

	// Proper crossings between segments of different edges (touching at an end does not count).
	int64_t CountCrossings(std::vector<FSegment> Segments)
	{
		constexpr double Epsilon = 1e-6;
		// The sweep below needs X0 to be the left end. Swapping and sorting work on a copy, since
		// the segments are passed by value.
		for (FSegment& S : Segments)
		{
			if (S.X1 < S.X0)
			{
				std::swap(S.X0, S.X1);
				std::swap(S.Y0, S.Y1);
			}
		}
		std::sort(Segments.begin(), Segments.end(), [](const FSegment& A, const FSegment& B) { return A.X0 < B.X0; });
		int64_t Crossings = 0;
		for (size_t I = 0; I < Segments.size(); ++I)
		{
			const FSegment& A = Segments[I];
			// Segments are sorted by left end, so once one starts right of A's right end, the
			// later ones do too and the scan can stop.
			for (size_t J = I + 1; J < Segments.size() && Segments[J].X0 <= A.X1; ++J)
			{
				const FSegment& B = Segments[J];
				if (A.Edge == B.Edge || std::max(A.Y0, A.Y1) < std::min(B.Y0, B.Y1) || std::max(B.Y0, B.Y1) < std::min(A.Y0, A.Y1))
				{
					continue;
				}
				const double D1 = Cross(A.X0, A.Y0, A.X1, A.Y1, B.X0, B.Y0);
				const double D2 = Cross(A.X0, A.Y0, A.X1, A.Y1, B.X1, B.Y1);
				const double D3 = Cross(B.X0, B.Y0, B.X1, B.Y1, A.X0, A.Y0);
				const double D4 = Cross(B.X0, B.Y0, B.X1, B.Y1, A.X1, A.Y1);
				// Each segment's ends must lie on opposite sides of the other. For (0,0)-(10,10)
				// and (0,10)-(10,0) the values are 100, -100, -100 and 100, which counts. A shared
				// end gives 0 and does not. Two wires that cross twice count twice.
				if (((D1 > Epsilon && D2 < -Epsilon) || (D1 < -Epsilon && D2 > Epsilon)) && ((D3 > Epsilon && D4 < -Epsilon) || (D3 < -Epsilon && D4 > Epsilon)))
				{
					++Crossings;
				}
			}
		}
		return Crossings;
	}

	// Layers of an engine that does not report them: nodes whose X extents overlap share a layer.
	std::vector<int32_t> LayersFromX(const LayoutBench::FGraph& Graph, const json& Nodes)
	{
		std::vector<int32_t> ByX(Graph.Vertices.size());
		for (size_t Index = 0; Index < ByX.size(); ++Index)
		{
			ByX[Index] = static_cast<int32_t>(Index);
		}
		std::sort(ByX.begin(), ByX.end(), [&](int32_t A, int32_t B) { return Nodes[A][0].get<double>() < Nodes[B][0].get<double>(); });
		std::vector<int32_t> Layers(Graph.Vertices.size());
		int32_t Layer = -1;
		double LayerRight = -1e300;
		for (const int32_t Vertex : ByX)
		{
			const double Left = Nodes[Vertex][0].get<double>();
			// A layer grows while nodes reach into it. Nodes spanning 0-200 and 150-350 share
			// layer 0, and one starting at 400 opens layer 1. Sharing carries along a chain, so
			// two nodes of one layer need not overlap each other.
			if (Left >= LayerRight)
			{
				++Layer;
			}
			LayerRight = std::max(LayerRight, Left + Graph.Vertices[Vertex].Width);
			Layers[Vertex] = Layer;
		}
		return Layers;
	}

	// Pairs of nodes of one rank whose boxes overlap (X extents too, since peers pack components side by side).
	int64_t CountOverlaps(const LayoutBench::FGraph& Graph, const json& Nodes, const std::vector<int32_t>& Layers)
	{
		std::vector<int32_t> Order(Graph.Vertices.size());
		for (size_t Index = 0; Index < Order.size(); ++Index)
		{
			Order[Index] = static_cast<int32_t>(Index);
		}
		const auto Left = [&](int32_t V) { return Nodes[V][0].get<double>(); };
		const auto Top = [&](int32_t V) { return Nodes[V][1].get<double>(); };
		// Sorting by layer and then by top edge lets a single pass down each layer find the
		// overlapping pairs.
		std::sort(Order.begin(), Order.end(), [&](int32_t A, int32_t B) { return Layers[A] != Layers[B] ? Layers[A] < Layers[B] : Top(A) < Top(B); });
		// Boxes that merely touch, or overlap by rounding error, stay below this and do not count.
		constexpr double Tolerance = 0.01;
		int64_t Overlaps = 0;
		std::vector<int32_t> Open;
		for (size_t Index = 0; Index < Order.size(); ++Index)
		{
			const int32_t Vertex = Order[Index];
			if (Index > 0 && Layers[Order[Index - 1]] != Layers[Vertex])
			{
				Open.clear();
			}
			// Tops only increase within a layer, so a node that ends above this one cannot reach
			// any later one. What stays in Open overlaps this node in Y, leaving just X to test.
			std::erase_if(Open, [&](int32_t Other) { return Top(Other) + Graph.Vertices[Other].Height <= Top(Vertex) + Tolerance; });
			for (const int32_t Other : Open)
			{
				const bool bOverlapX = Left(Other) < Left(Vertex) + Graph.Vertices[Vertex].Width - Tolerance
					&& Left(Vertex) < Left(Other) + Graph.Vertices[Other].Width - Tolerance;
				Overlaps += bOverlapX ? 1 : 0;
			}
			// Added after the comparison, so a node never meets itself and each pair is counted
			// once.
			Open.push_back(Vertex);
		}
		return Overlaps;
	}

	// Recomputes the measures from the written geometry, so the engines are judged alike. Just the
	// solve time is taken from the layout file.
	int Score(const fs::path& Dir)
	{
		std::map<std::string, LayoutBench::FGraph> Graphs;
		std::printf("| graph | engine | mode | solve ms (median) | crossings | wire length | primary edges level | overlaps in a rank |\n");
		std::printf("|---|---|---|---:|---:|---:|---:|---:|\n");
		for (const fs::path& File : FilesEndingWith(Dir, ".layout.json"))
		{
			const json Layout = ReadJson(File);
			const std::string Name = Layout["graph"];
			// Several layouts share one graph, so its file is read once and kept.
			if (!Graphs.count(Name))
			{
				Graphs[Name] = GraphFromJson(ReadJson(Dir / (Name + ".graph.json")));
			}
			const LayoutBench::FGraph& Graph = Graphs[Name];
			const json& Nodes = Layout["nodes"];
			std::vector<FSegment> Segments;
			double WireLength = 0.0;
			for (size_t Edge = 0; Edge < Graph.Edges.size(); ++Edge)
			{
				const json& Points = Layout["edges"][Edge];
				// Each step joins a point to the one before it: six numbers make two segments. An
				// empty array makes none and adds no length.
				for (size_t Index = 2; Index + 1 < Points.size(); Index += 2)
				{
					const FSegment& Segment = Segments.emplace_back(FSegment{Points[Index - 2].get<double>(), Points[Index - 1].get<double>(),
						Points[Index].get<double>(), Points[Index + 1].get<double>(), static_cast<int32_t>(Edge)});
					WireLength += std::hypot(Segment.X1 - Segment.X0, Segment.Y1 - Segment.Y0);
				}
			}
			int32_t NumPrimary = 0;
			int32_t NumLevel = 0;
			for (const LayoutBench::FEdge& E : Graph.Edges)
			{
				if (E.bPrimary)
				{
					// Pin heights come from the node's position and its port, not from the ends of
					// the drawn wire, so the way an engine routes its curves does not affect this
					// measure.
					const double FromPin = Nodes[E.From][1].get<double>() + ResolvePort(E.FromPortY, Graph.Vertices[E.From].Height);
					const double ToPin = Nodes[E.To][1].get<double>() + ResolvePort(E.ToPortY, Graph.Vertices[E.To].Height);
					++NumPrimary;
					// Pins less than half a unit apart count as level.
					NumLevel += std::abs(FromPin - ToPin) < 0.5 ? 1 : 0;
				}
			}
			// Our layout files carry the solved ranks. Dot's do not, so their layers are derived
			// from the X extents.
			const std::vector<int32_t> Layers = Layout.contains("layers") ? Layout["layers"].get<std::vector<int32_t>>() : LayersFromX(Graph, Nodes);
			std::printf("| %s | %s | %s | %.3f | %lld | %.0f | %.1f%% | %lld |\n", Name.c_str(), Layout["engine"].get<std::string>().c_str(),
				Layout["mode"].get<std::string>().c_str(), Layout["ms"].get<double>(), static_cast<long long>(CountCrossings(Segments)), WireLength,
				NumPrimary ? 100.0 * NumLevel / NumPrimary : 100.0, static_cast<long long>(CountOverlaps(Graph, Nodes, Layers)));
		}
		return 0;
	}
}

int main(int Argc, char** Argv)
{
	// Keep freed pages for reuse, as the engine's allocator does (see the layout benchmark).
	mallopt(M_MMAP_THRESHOLD, 1 << 30);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	// With fewer than two arguments the command stays empty, matches nothing below and ends in the
	// usage text. The commands build on each other's files: generate first, then the engines, then
	// score.
	const std::string Command = Argc > 2 ? Argv[1] : "";
	const fs::path Dir = Argc > 2 ? Argv[2] : "";
	if (Command == "generate")
	{
		std::vector<int32_t> Sizes;
		for (int Arg = 3; Arg < Argc; ++Arg)
		{
			// Text that is not a number becomes 0 here and is passed on as a size.
			Sizes.push_back(std::atoi(Argv[Arg]));
		}
		return Generate(Dir, Sizes);
	}
	if (Command == "ours")
	{
		return LayOutWithOurs(Dir);
	}
#if ORLIX_WITH_GRAPHVIZ
	// In a build without Graphviz this command does not exist and falls through to the usage text
	// with exit code 2.
	if (Command == "dot")
	{
		return LayOutWithDot(Dir);
	}
#endif
	if (Command == "score")
	{
		return Score(Dir);
	}
	std::fprintf(stderr, "usage: LayoutPeers generate|ours|dot|score DIR [SIZE...]\n");
	return 2;
}
