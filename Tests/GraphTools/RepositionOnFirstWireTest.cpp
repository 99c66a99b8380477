#include "AssetTestUtils.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "OrlixAILayout.h"
#include "OrlixAIModule.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

// Agent nodes parked by placement move beside what they are first wired to, once; nothing else moves.
namespace
{
	const TCHAR* const RepositionBlueprint = TEXT("/Game/Reposition/BP_Parking");

	class RepositionOnFirstWireTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			Blueprint = MakeTestBlueprint(RepositionBlueprint, AActor::StaticClass());
			Graph = Blueprint->UbergraphPages[0];
			Consumer = AddPrint(1800, 400);
			UserA = AddPrint(100, 100);
			UserB = AddPrint(2000, 900);
		}

		void TearDown() override { UnloadTestPackage(RepositionBlueprint); }

		UK2Node_CallFunction* AddPrint(int32 X, int32 Y)
		{
			UFunction* Print = FindObject<UClass>(nullptr, TEXT("/Script/Engine.KismetSystemLibrary"))->FindFunctionByName(TEXT("PrintString"));
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
			Call->SetFromFunction(Print);
			Call->NodePosX = X;
			Call->NodePosY = Y;
			Call->CreateNewGuid();
			Call->PostPlacedNewNode();
			Call->AllocateDefaultPins();
			return Call;
		}

		/** A Print String the agent made wired to nothing: placement parks it and the session records where. */
		UK2Node_CallFunction* AddParkedPrint()
		{
			UK2Node_CallFunction* Node = AddPrint(0, 0);
			TSet<UEdGraphNode*> Unanchored;
			FOrlixAILayout::PlaceNewNodes(Graph, {Node}, &Unanchored, false);
			EXPECT_TRUE(Unanchored.Contains(Node));
			Module.RecordUnanchoredSpawns(RepositionBlueprint, Unanchored);
			return Node;
		}

		/** Links From's exec output to To's exec input and reports the wire both ways, as the edit tool does. */
		void Wire(UEdGraphNode* From, UEdGraphNode* To)
		{
			ASSERT_TRUE(Graph->GetSchema()->TryCreateConnection(From->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output), To->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input)));
			Module.MaybeRepositionOnFirstWire(Graph, RepositionBlueprint, From, To);
			Module.MaybeRepositionOnFirstWire(Graph, RepositionBlueprint, To, From);
		}

		bool IsParked(const UEdGraphNode* Node) { return Module.GetActiveDiffState()->UnanchoredSpawns.Contains(Node->NodeGuid); }

		FScopedTestProject Project;
		FOrlixAIModule Module;
		UBlueprint* Blueprint = nullptr;
		UEdGraph* Graph = nullptr;
		UK2Node_CallFunction* Consumer = nullptr;
		UK2Node_CallFunction* UserA = nullptr;
		UK2Node_CallFunction* UserB = nullptr;
	};

	void ExpectAt(const UEdGraphNode* Node, int32 X, int32 Y)
	{
		EXPECT_EQ(Node->NodePosX, X) << TCHAR_TO_UTF8(*Node->GetName());
		EXPECT_EQ(Node->NodePosY, Y) << TCHAR_TO_UTF8(*Node->GetName());
	}

	void ExpectLeftOfAndNear(const UEdGraphNode* Node, const UEdGraphNode* Consumer)
	{
		EXPECT_LT(Node->NodePosX, Consumer->NodePosX) << TCHAR_TO_UTF8(*Node->GetName());
		EXPECT_LT(FVector2D(Consumer->NodePosX - Node->NodePosX, Consumer->NodePosY - Node->NodePosY).Size(), 700.0) << TCHAR_TO_UTF8(*Node->GetName());
	}
}

TEST_F(RepositionOnFirstWireTest, AParkedAgentNodeMovesBesideItsFirstConsumerOnceAndTheConsumerStays)
{
	Module.ArmDiffSessionForRun(TEXT("run"), RepositionBlueprint);
	UK2Node_CallFunction* Parked = AddParkedPrint();
	const FIntPoint ParkedAt(Parked->NodePosX, Parked->NodePosY);
	ASSERT_GT(ParkedAt.X, UserB->NodePosX) << "parked right of everything";

	Wire(Parked, Consumer);
	EXPECT_NE(FIntPoint(Parked->NodePosX, Parked->NodePosY), ParkedAt);
	ExpectLeftOfAndNear(Parked, Consumer);
	ExpectAt(Consumer, 1800, 400);
	EXPECT_FALSE(IsParked(Parked));

	// Its next wire moves nothing: the node is repositioned at most once.
	const FIntPoint Placed(Parked->NodePosX, Parked->NodePosY);
	Graph->GetSchema()->TryCreateConnection(UserA->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output), Parked->FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input));
	Module.MaybeRepositionOnFirstWire(Graph, RepositionBlueprint, Parked, UserA);
	EXPECT_EQ(FIntPoint(Parked->NodePosX, Parked->NodePosY), Placed);

	// A second parked node made afterwards is repositioned on its own first wire.
	UK2Node_CallFunction* Second = AddParkedPrint();
	Wire(Consumer, Second);
	EXPECT_GT(Second->NodePosX, Consumer->NodePosX) << "fed by the consumer, it goes to its right";
	EXPECT_FALSE(IsParked(Second));
	ExpectAt(Consumer, 1800, 400);
}

TEST_F(RepositionOnFirstWireTest, ParkedNodesWiredToEachOtherWaitAndThenMoveAsOneIsland)
{
	Module.ArmDiffSessionForRun(TEXT("run"), RepositionBlueprint);
	Consumer->NodePosX = 1400;
	Consumer->NodePosY = 300;
	UK2Node_CallFunction* Chain[] = {AddParkedPrint(), AddParkedPrint(), AddParkedPrint()};
	TArray<FIntPoint> ParkedAt;
	for (const UEdGraphNode* Node : Chain)
	{
		ParkedAt.Add({Node->NodePosX, Node->NodePosY});
	}
	Wire(Chain[0], Chain[1]);
	Wire(Chain[1], Chain[2]);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(Index);
		ExpectAt(Chain[Index], ParkedAt[Index].X, ParkedAt[Index].Y);
		EXPECT_TRUE(IsParked(Chain[Index])) << "a wire between parked nodes keeps both records";
	}

	Wire(Chain[2], Consumer);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_NE(FIntPoint(Chain[Index]->NodePosX, Chain[Index]->NodePosY), ParkedAt[Index]);
		EXPECT_LT(Chain[Index]->NodePosX, Consumer->NodePosX);
		EXPECT_FALSE(IsParked(Chain[Index]));
	}
	ExpectAt(Consumer, 1400, 300);
}

TEST_F(RepositionOnFirstWireTest, NodesTheAgentDidNotParkOrThatWereMovedSinceStayWhereTheyAre)
{
	// No session: the parked records are never consulted.
	Wire(UserA, UserB);
	ExpectAt(UserA, 100, 100);
	ExpectAt(UserB, 2000, 900);

	Module.ArmDiffSessionForRun(TEXT("run"), RepositionBlueprint);
	Graph->GetSchema()->BreakPinLinks(*UserA->FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output), false);
	Wire(UserA, UserB);
	ExpectAt(UserA, 100, 100);
	ExpectAt(UserB, 2000, 900);

	UK2Node_CallFunction* Dragged = AddParkedPrint();
	Dragged->NodePosX += 32;
	const FIntPoint DraggedTo(Dragged->NodePosX, Dragged->NodePosY);
	Wire(Dragged, Consumer);
	EXPECT_EQ(FIntPoint(Dragged->NodePosX, Dragged->NodePosY), DraggedTo);
	EXPECT_FALSE(IsParked(Dragged)) << "its record goes at the first wire all the same";

	// A record for a node that existed before the run (put there by hand) is dropped without a move.
	Module.GetActiveDiffState()->UnanchoredSpawns.Add(UserA->NodeGuid, FIntPoint(UserA->NodePosX, UserA->NodePosY));
	Module.MaybeRepositionOnFirstWire(Graph, RepositionBlueprint, UserA, UserB);
	ExpectAt(UserA, 100, 100);
	EXPECT_FALSE(IsParked(UserA));

	Module.MaybeRepositionOnFirstWire(nullptr, RepositionBlueprint, Consumer, nullptr);
	Module.MaybeRepositionOnFirstWire(Graph, RepositionBlueprint, nullptr, Consumer);
	ExpectAt(Consumer, 1800, 400);
}
