/*
 * Drives the layout_graph tool over Blueprint graphs and checks where the nodes end up, what the
 * reply reports, what gets saved and how undo and redo behave. A test builds or loads a graph,
 * sends a JSON body through Data or Error, then reads the same graph objects again, so the effect
 * is judged on the graph as well as on the reply. MakeChain leaves its nodes in fixture fields, so
 * it has to run before a test reads them. The Describe helpers turn a graph into text, so one
 * string comparison covers the whole graph before and after.
 */
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphNode_Comment.h"
#include "Editor/TransBuffer.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Knot.h"
#include "SampleProjectToolTest.h"
#include "StringPrinters.h"

// layout_graph through the real route.
namespace
{
	class LayoutGraphTest : public FSampleProjectToolTest
	{
	protected:
		/**
		 * A Blueprint whose event graph holds, all at (0, 0):
		 *   Start (custom event) -> PrintA -> PrintB
		 */
		UBlueprint* MakeChain(const TCHAR* Package)
		{
			UBlueprint* Blueprint = MakeBlueprint(Package, AActor::StaticClass());
			UEdGraph* Graph = Blueprint->UbergraphPages[0];
			// Clears the nodes the new event graph came with; otherwise nodes_total would not be
			// exactly 3.
			Graph->Nodes.RemoveAll([](UEdGraphNode* Node) { return Node != nullptr; });
			Start = AddTestNode<UK2Node_CustomEvent>(Graph);
			Start->CustomFunctionName = TEXT("Start");
			const UFunction* PrintString = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("PrintString"));
			PrintA = NewObject<UK2Node_CallFunction>(Graph);
			// The function has to be set before AllocateDefaultPins, which builds the pins from
			// its signature.
			PrintA->SetFromFunction(PrintString);
			Graph->AddNode(PrintA, false, false);
			PrintA->CreateNewGuid();
			PrintA->AllocateDefaultPins();
			PrintB = NewObject<UK2Node_CallFunction>(Graph);
			PrintB->SetFromFunction(PrintString);
			Graph->AddNode(PrintB, false, false);
			PrintB->CreateNewGuid();
			PrintB->AllocateDefaultPins();
			// MakeLinkTo records the link on both pins, and the pins must exist by now, so wiring
			// comes after AllocateDefaultPins.
			Start->FindPin(TEXT("then"))->MakeLinkTo(PrintA->FindPin(TEXT("execute")));
			PrintA->FindPin(TEXT("then"))->MakeLinkTo(PrintB->FindPin(TEXT("execute")));
			return Blueprint;
		}

		/**
		 * 40 events, each with a chain of eight Print Strings wired from the one before and one Append feeding every
		 * second Print String (wires across several columns, which take knots), all stacked on one spot in a
		 * Blueprint of its own.
		 */
		UEdGraph* MakeManyChains(const TCHAR* Package)
		{
			UBlueprint* Blueprint = MakeBlueprint(Package, AActor::StaticClass());
			UEdGraph* Graph = Blueprint->UbergraphPages[0];
			Graph->Nodes.RemoveAll([](UEdGraphNode* Node) { return Node != nullptr; });
			const UClass* System = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"));
			const UClass* Strings = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetStringLibrary"));
			auto AddCall = [Graph](const UFunction* Function)
			{
				// Modify records an object for undo only if it carries RF_Transactional, and the
				// undo test needs these nodes' places and links brought back.
				UK2Node_CallFunction* Call = NewObject<UK2Node_CallFunction>(Graph, NAME_None, RF_Transactional);
				Call->SetFromFunction(Function);
				Graph->AddNode(Call, false, false);
				Call->CreateNewGuid();
				Call->AllocateDefaultPins();
				return Call;
			};
			// One pass adds an event, an Append and eight Print Strings, 10 nodes, so the graph
			// ends with 40 * 10 = 400.
			for (int32 Event = 0; Event < 40; ++Event)
			{
				// This local hides the fixture field of the same name, which this helper leaves
				// untouched.
				UK2Node_CustomEvent* Start = AddTestNode<UK2Node_CustomEvent>(Graph);
				Start->CustomFunctionName = FName(*FString::Printf(TEXT("Start%d"), Event));
				// Then is the loose end of the chain: it begins at the event's output and moves to
				// each new Print String's output once that is wired.
				UEdGraphPin* Then = Start->FindPin(TEXT("then"));
				UEdGraphPin* Text = AddCall(Strings->FindFunctionByName(TEXT("Concat_StrStr")))->FindPin(TEXT("ReturnValue"));
				for (int32 Step = 0; Step < 8; ++Step)
				{
					UK2Node_CallFunction* Print = AddCall(System->FindFunctionByName(TEXT("PrintString")));
					Then->MakeLinkTo(Print->FindPin(TEXT("execute")));
					Then = Print->FindPin(TEXT("then"));
					// True for steps 1, 3, 5 and 7, so one ReturnValue pin fans out to four Print
					// Strings.
					if (Step % 2 == 1)
					{
						Text->MakeLinkTo(Print->FindPin(TEXT("InString")));
					}
				}
			}
			return Graph;
		}

		/** Every node's place and every output pin's links, by name, in graph order. */
		static FString DescribePlacesAndLinks(const UEdGraph* Graph)
		{
			FString Text;
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				Text += FString::Printf(TEXT("%s (%d, %d)"), *Node->GetName(), Node->NodePosX, Node->NodePosY);
				for (const UEdGraphPin* Pin : Node->Pins)
				{
					// Input pins get an empty array, so a wire is written once, from its output
					// side. The order of the links counts too: the same links in another order
					// give a different text.
					for (const UEdGraphPin* Linked : Pin->Direction == EGPD_Output ? Pin->LinkedTo : TArray<UEdGraphPin*>())
					{
						Text += FString::Printf(TEXT(" %s->%s.%s"), *Pin->PinName.ToString(), *Linked->GetOwningNode()->GetName(), *Linked->PinName.ToString());
					}
				}
				Text += TEXT("\n");
			}
			return Text;
		}

		// Leaves links out, but a node added, removed or reordered still changes the text, as it
		// has one line per node.
		static FString DescribePositions(const UEdGraph* Graph)
		{
			FString Text;
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				Text += FString::Printf(TEXT("%s (%d, %d)\n"), *Node->GetName(), Node->NodePosX, Node->NodePosY);
			}
			return Text;
		}

		// These point at the nodes of the latest MakeChain call and are null before the first; the
		// graph owns the nodes.
		UK2Node_CustomEvent* Start = nullptr;
		UK2Node_CallFunction* PrintA = nullptr;
		UK2Node_CallFunction* PrintB = nullptr;
	};
}

TEST_F(LayoutGraphTest, AChainStackedOnOneSpotIsLaidOutLeftToRightAndSaved)
{
	UBlueprint* Blueprint = MakeChain(TEXT("/Game/Layout/BP_Chain"));
	Blueprint->GetOutermost()->SetDirtyFlag(true);
	const TSharedRef<FJsonObject> Result = Data("layout_graph", TEXT("{\"blueprint\": \"/Game/Layout/BP_Chain\"}"));
	EXPECT_EQ(Result->GetStringField(TEXT("graph")), TEXT("EventGraph"));
	EXPECT_GT(Result->GetNumberField(TEXT("nodes_moved")), 0);
	EXPECT_EQ(Result->GetNumberField(TEXT("nodes_total")), 3);
	// The nodes all began at X 0, so strictly rising values can only come from the layout.
	EXPECT_GT(PrintA->NodePosX, Start->NodePosX);
	EXPECT_GT(PrintB->NodePosX, PrintA->NodePosX);
	// An assert, because the next line reads transaction 0 and needs it to exist.
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	EXPECT_EQ(GEditor->Trans->GetTransaction(0)->GetTitle().ToString(), TEXT("Orlix: Layout Graph"));
	EXPECT_EQ(Blueprint->Status, BS_Dirty) << "modified, not compiled";
	EXPECT_TRUE(ReadSavedPackageText(TEXT("/Game/Layout/BP_Chain")).Contains(FString::Printf(TEXT("NodePosX=%d"), PrintB->NodePosX)));

	// This call points Start, PrintA and PrintB at the scratch nodes, so the checks on the first
	// chain have to come before it.
	UBlueprint* Scratch = MakeChain(TEXT("/Temp/Layout/BP_Scratch"));
	// Saving a package clears its dirty flag, so a flag set here and still set afterwards shows
	// that no save took place.
	Scratch->GetOutermost()->SetDirtyFlag(true);
	EXPECT_GT(Data("layout_graph", TEXT("{\"blueprint\": \"/Temp/Layout/BP_Scratch\"}"))->GetNumberField(TEXT("nodes_moved")), 0);
	EXPECT_TRUE(Scratch->GetOutermost()->IsDirty()) << "a /Temp/ Blueprint is laid out and not saved";
}

TEST_F(LayoutGraphTest, NodeNamesAreCheckedBeforeAnythingMoves)
{
	MakeChain(TEXT("/Game/Layout/BP_Chain"));
	const FString Before = DescribePositions(Start->GetGraph());
	// Missing is the name the reply must give, that of the first entry without a match: after the
	// valid Start, "Nope" is reported and "Other" is not. The number 12 is reported as the text
	// "12", and null as an empty name.
	const struct
	{
		const TCHAR* Nodes;
		const TCHAR* Missing;
	} Cases[] = {
		{TEXT("[\"{Start}\", \"Nope\", \"Other\"]"), TEXT("Nope")},
		{TEXT("[12]"), TEXT("12")},
		{TEXT("[null, \"{Start}\"]"), TEXT("")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Nodes));
		const FString Nodes = FString(Case.Nodes).Replace(TEXT("{Start}"), *Start->GetName());
		// The local named Error already hides the method within its own initializer, hence this->.
		const TSharedRef<FJsonObject> Error = this->Error("layout_graph", FString::Printf(TEXT("{\"blueprint\": \"/Game/Layout/BP_Chain\", \"nodes\": %s}"), *Nodes));
		EXPECT_EQ(Error->GetStringField(TEXT("error_code")), TEXT("NODE_NOT_FOUND"));
		EXPECT_EQ(Error->GetStringField(TEXT("message")), FString::Printf(TEXT("Node not found: %s"), Case.Missing));
		EXPECT_EQ(Strings(*Error, TEXT("suggestions")), (TArray<FString>{TEXT("Use describe_graph to see available node names")}));
	}
	// The first case also names a real node, so this shows that a partly valid list moves nothing
	// either.
	EXPECT_EQ(DescribePositions(Start->GetGraph()), Before);
	EXPECT_EQ(GEditor->Trans->GetQueueLength(), 0) << "no undo step";
	// An array is valid JSON, but the body has to be an object, and the same message covers both.
	const TSharedRef<FJsonObject> Invalid = Error("layout_graph", TEXT("[]"));
	EXPECT_EQ(Invalid->GetStringField(TEXT("message")), TEXT("Request body must be valid JSON"));
	EXPECT_EQ(Error("layout_graph", TEXT("{\"blueprint\": \"BP_Door\", \"graph\": \"Nope\"}"))->GetStringField(TEXT("error_code")), TEXT("GRAPH_NOT_FOUND"));
}

TEST_F(LayoutGraphTest, ChosenNodesMatchInAnyCaseAndAnEmptyListMeansTheWholeGraph)
{
	const struct
	{
		const TCHAR* Nodes;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("[\"{lower}\", \"{UPPER}\"]"), TEXT("case ignored, a name twice counts once")},
		{TEXT("[]"), TEXT("an empty list")},
		{TEXT("\"{lower}\""), TEXT("not an array")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The count of packages made so far gives each pass a new name, and MadePackages.Last()
		// below is then the Blueprint just built.
		MakeChain(*FString::Printf(TEXT("/Game/Layout/BP_Chain%d"), MadePackages.Num()));
		const FString Nodes = FString(Case.Nodes).Replace(TEXT("{lower}"), *Start->GetName().ToLower()).Replace(TEXT("{UPPER}"), *Start->GetName().ToUpper());
		const TSharedRef<FJsonObject> Result = Data("layout_graph",
			FString::Printf(TEXT("{\"blueprint\": \"%s\", \"nodes\": %s}"), *MadePackages.Last(), *Nodes));
		// The first case names only Start, in two spellings, yet the total must still be 3 and the
		// two prints must be laid out as well.
		EXPECT_EQ(Result->GetNumberField(TEXT("nodes_total")), 3);
		EXPECT_GT(PrintB->NodePosX, PrintA->NodePosX) << "the chain is laid out";
	}
}

TEST_F(LayoutGraphTest, OneUndoRestoresEveryPositionAndTakesKnotsAndCommentsAway)
{
	UBlueprint* Hero = LoadSample(TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	UEdGraph* Graph = Hero->UbergraphPages[0];
	const int32 NodesBefore = Graph->Nodes.Num();
	const FString Before = DescribePositions(Graph);
	const TSharedRef<FJsonObject> Result = Data("layout_graph", TEXT("{\"blueprint\": \"BP_Hero\", \"reroute\": true, \"group\": true}"));
	// The knots and comments that the layout adds are not counted in nodes_total, although they do
	// raise Nodes.Num() below.
	EXPECT_EQ(Result->GetNumberField(TEXT("nodes_total")), NodesBefore);
	TArray<UEdGraphNode_Comment*> Comments;
	Graph->GetNodesOfClass(Comments);
	EXPECT_FALSE(Comments.IsEmpty()) << "event chains were grouped";
	EXPECT_GT(Graph->Nodes.Num(), NodesBefore);

	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Graph->Nodes.Num(), NodesBefore);
	EXPECT_EQ(DescribePositions(Graph), Before);
	TArray<UK2Node_Knot*> Knots;
	Graph->GetNodesOfClass(Knots);
	// GetNodesOfClass appends to the array, so the comments found before the undo must be dropped
	// first. Both lists can be empty afterwards only because the sample graph has no knots or
	// comments of its own.
	Comments.Reset();
	Graph->GetNodesOfClass(Comments);
	EXPECT_TRUE(Knots.IsEmpty());
	EXPECT_TRUE(Comments.IsEmpty());
}

TEST_F(LayoutGraphTest, UndoAndRedoOfALargeLayoutWithKnotsAndGroupsSwapTheWholeGraph)
{
	UEdGraph* Graph = MakeManyChains(TEXT("/Temp/Layout/BP_ManyChains"));
	const int32 NodesBefore = Graph->Nodes.Num();
	ASSERT_EQ(NodesBefore, 40 * 10);
	// Links are part of this snapshot because threading a wire through a knot replaces the direct
	// link, which undo has to restore.
	const FString Before = DescribePlacesAndLinks(Graph);
	Data("layout_graph", TEXT("{\"blueprint\": \"/Temp/Layout/BP_ManyChains\", \"reroute\": true, \"group\": true}"));
	const FString After = DescribePlacesAndLinks(Graph);
	// If the layout changed nothing, the undo and redo comparisons below would pass without
	// proving anything.
	ASSERT_NE(After, Before);
	TArray<UEdGraphNode_Comment*> Comments;
	Graph->GetNodesOfClass(Comments);
	EXPECT_EQ(Comments.Num(), 40) << "one group per event chain";
	TArray<UK2Node_Knot*> Knots;
	Graph->GetNodesOfClass(Knots);
	EXPECT_FALSE(Knots.IsEmpty()) << "the Append's long wires were threaded through knots";
	ASSERT_EQ(GEditor->Trans->GetQueueLength(), 1);

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Graph->Nodes.Num(), NodesBefore);
	EXPECT_EQ(DescribePlacesAndLinks(Graph), Before);
	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(DescribePlacesAndLinks(Graph), After) << "knots, groups, links and places all come back";
	// A second undo shows that redo leaves the step fit to be undone again.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(DescribePlacesAndLinks(Graph), Before);
}
