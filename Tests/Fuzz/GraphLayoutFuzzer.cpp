// Builds a small editor graph from arbitrary bytes (node kinds, pin counts, links including self, backward and
// cross-graph ones, positions including the int32 extremes, comment boxes of any size), formats it with knots and
// comment groups, then places a subset of its nodes as new ones. A second graph built from the same bytes must end
// with the same positions. Nothing may crash, hang, recurse per node or overflow.
#include "CoreMinimal.h"
#include "FuzzEditorModules.h"
#include "Animation/AnimNodeBase.h"
#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphNode_Comment.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_Knot.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAILayout.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace
{
	constexpr int32 InputsPerCollection = 64;
	constexpr int32 MaxNodes = 40;
	constexpr int32 MaxPinsPerSide = 6;
	constexpr int32 MaxLinks = 120;

	/** Reads the input front to back; past its end every read gives 0. */
	class FFuzzBytes
	{
	public:
		FFuzzBytes(const uint8_t* InData, size_t InSize) : Data(InData), Size(InSize) {}
		uint8 Byte() { return Offset < Size ? Data[Offset++] : 0; }
		int32 Below(int32 Limit) { return Limit > 0 ? Byte() % Limit : 0; }
		int32 Position()
		{
			static const int32 Extremes[] = {0, 16, -16, 999, -999, 100000, MAX_int32, MIN_int32, MAX_int32 - 7, MIN_int32 + 9};
			const uint8 Choice = Byte();
			if (Choice < 32)
			{
				return Extremes[Choice % UE_ARRAY_COUNT(Extremes)];
			}
			return static_cast<int32>(static_cast<int16>(Byte() << 8 | Byte())) * 4;
		}

	private:
		const uint8_t* Data;
		size_t Size;
		size_t Offset = 0;
	};

	FEdGraphPinType FuzzPinType(int32 Kind)
	{
		FEdGraphPinType Type;
		switch (Kind)
		{
		case 0:
			Type.PinCategory = UEdGraphSchema_K2::PC_Exec;
			break;
		case 1:
			Type.PinCategory = UEdGraphSchema_K2::PC_Struct;
			Type.PinSubCategoryObject = FPoseLink::StaticStruct();
			break;
		default:
			Type.PinCategory = UEdGraphSchema_K2::PC_Int;
			break;
		}
		return Type;
	}

	/** The graph the bytes describe, its nodes named by their index; Other holds a node to link across graphs. */
	UEdGraph* BuildFuzzGraph(const uint8_t* Data, size_t Size, UEdGraph* Other, TArray<UEdGraphNode*>& OutNodes)
	{
		FFuzzBytes Bytes(Data, Size);
		static const TSubclassOf<UEdGraphSchema> Schemas[] = {UEdGraphSchema_K2::StaticClass(), UAnimationGraphSchema::StaticClass(), UMaterialGraphSchema::StaticClass()};
		UEdGraph* Graph = NewObject<UEdGraph>(GetTransientPackageAsObject());
		Graph->Schema = Schemas[Bytes.Below(3)];
		const int32 NodeCount = 1 + Bytes.Below(MaxNodes);
		for (int32 Index = 0; Index < NodeCount; ++Index)
		{
			const int32 Kind = Bytes.Below(8);
			UClass* Class = Kind == 0 ? UEdGraphNode_Comment::StaticClass() : Kind == 1 ? UK2Node_Knot::StaticClass() : UEdGraphNode::StaticClass();
			UEdGraphNode* Node = NewObject<UEdGraphNode>(Graph, Class, FName(*FString::Printf(TEXT("N%d"), Index)), RF_Transactional);
			Graph->AddNode(Node, false, false);
			if (Kind == 1)
			{
				Node->AllocateDefaultPins();
			}
			else if (Kind != 0)
			{
				const int32 Inputs = Bytes.Below(MaxPinsPerSide + 1);
				const int32 Outputs = Bytes.Below(MaxPinsPerSide + 1);
				for (int32 Pin = 0; Pin < Inputs + Outputs; ++Pin)
				{
					const uint8 Flags = Bytes.Byte();
					UEdGraphPin* Made = Node->CreatePin(Pin < Inputs ? EGPD_Input : EGPD_Output, FuzzPinType(Flags % 3), FName(*FString::Printf(TEXT("P%d"), Pin)));
					Made->bHidden = (Flags & 0x80) != 0;
				}
			}
			Node->NodePosX = Bytes.Position();
			Node->NodePosY = Bytes.Position();
			Node->NodeWidth = Bytes.Position();
			Node->NodeHeight = Bytes.Position();
			OutNodes.Add(Node);
		}
		// Links between any two pins, in either direction, self-links and links to another graph included.
		const int32 LinkCount = Bytes.Below(MaxLinks);
		for (int32 Link = 0; Link < LinkCount; ++Link)
		{
			UEdGraphNode* From = OutNodes[Bytes.Below(NodeCount)];
			const int32 ToIndex = Bytes.Below(NodeCount + 1);
			UEdGraphNode* To = ToIndex < NodeCount ? OutNodes[ToIndex] : Other->Nodes[0].Get();
			if (From->Pins.IsEmpty() || To->Pins.IsEmpty())
			{
				continue;
			}
			UEdGraphPin* A = From->Pins[Bytes.Below(From->Pins.Num())];
			UEdGraphPin* B = To->Pins[Bytes.Below(To->Pins.Num())];
			if (!A->LinkedTo.Contains(B))
			{
				A->MakeLinkTo(B);
			}
		}
		return Graph;
	}

	TArray<FIntPoint> FuzzPositions(const TArray<UEdGraphNode*>& Nodes)
	{
		TArray<FIntPoint> Positions;
		for (const UEdGraphNode* Node : Nodes)
		{
			Positions.Add(FIntPoint(Node->NodePosX, Node->NodePosY));
		}
		return Positions;
	}

	/**
	 * Formats the graph, then places every node whose index the last input byte marks; returns the positions.
	 * OutMadeKnots tells whether the format made knots (placement may anchor on them by their object names).
	 */
	TArray<FIntPoint> LayOutFuzzGraph(const uint8_t* Data, size_t Size, TArray<FIntPoint>& OutFormatted, bool& OutMadeKnots)
	{
		UEdGraph* Other = NewObject<UEdGraph>(GetTransientPackageAsObject());
		Other->Schema = UEdGraphSchema_K2::StaticClass();
		UEdGraphNode* Foreign = NewObject<UEdGraphNode>(Other, UEdGraphNode::StaticClass(), TEXT("Foreign"), RF_Transactional);
		Other->AddNode(Foreign, false, false);
		Foreign->CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, TEXT("In"));
		Foreign->CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, TEXT("Out"));
		const FIntPoint ForeignAt(Foreign->NodePosX, Foreign->NodePosY);
		TArray<UEdGraphNode*> Nodes;
		UEdGraph* Graph = BuildFuzzGraph(Data, Size, Other, Nodes);
		FOrlixAILayout::FormatNodes(Graph, {}, true, true);
		OutFormatted = FuzzPositions(Nodes);
		OutMadeKnots = Graph->Nodes.ContainsByPredicate([&Nodes](const UEdGraphNode* Node)
			{ return Node->IsA(UK2Node_Knot::StaticClass()) && !Nodes.Contains(Node); });
		const uint8 Mask = Size > 0 ? Data[Size - 1] : 0;
		TSet<UEdGraphNode*> New;
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			if ((Mask >> (Index % 8)) & 1)
			{
				New.Add(Nodes[Index]);
			}
		}
		TSet<UEdGraphNode*> Unanchored;
		FOrlixAILayout::PlaceNewNodes(Graph, New, &Unanchored, (Mask & 1) != 0);
		if (FIntPoint(Foreign->NodePosX, Foreign->NodePosY) != ForeignAt)
		{
			// A node of another graph was moved.
			abort();
		}
		return FuzzPositions(Nodes);
	}
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	LoadEditorModulesBesideFuzzer();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static int32 Inputs = 0;

	TArray<FIntPoint> FirstFormatted, SecondFormatted;
	bool bMadeKnots = false;
	const TArray<FIntPoint> First = LayOutFuzzGraph(Data, Size, FirstFormatted, bMadeKnots);
	const TArray<FIntPoint> Second = LayOutFuzzGraph(Data, Size, SecondFormatted, bMadeKnots);
	// The same graph gives the same layout; placement is compared where it cannot anchor on a knot's name.
	if (FirstFormatted != SecondFormatted || (!bMadeKnots && First != Second))
	{
		abort();
	}
	if (++Inputs % InputsPerCollection == 0)
	{
		CollectGarbage(RF_NoFlags);
	}
	return 0;
}
