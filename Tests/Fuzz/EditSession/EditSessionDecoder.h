#pragma once

// Reads a fuzz input as a sequence of tool calls. Each call takes a few bytes: one picks the tool, the others pick
// its arguments from what the project holds at that moment (its assets, graphs, nodes and pins, variables,
// components, widgets, states, material nodes, sections) or from hostile variants of them: another letter case,
// empty, very long or non-ASCII names, names holding ". : / -> # @", another asset's name, engine internals
// ("Slot", "Slots", graph pointers), numbers out of range and not finite, paths through ".." and through a link.
#include "CoreMinimal.h"
#include "EditSessionCall.h"
#include "EditSessionLedger.h"

class UAnimGraphNode_Base;
class UBlueprint;
class UEdGraph;
class UEdGraphNode;
class UEdGraphPin;

/**
 * The input's bytes, call by call: each call is a length byte and that many bytes (fewer where the input ends), so
 * that a call's bytes are its own whatever the calls before it read, and the mutator can add, drop, copy and move
 * whole calls (EditSessionMutator). Within a call every read past its bytes is zero.
 */
class FEditSessionInput
{
public:
	/** A long session, yet one that ends within seconds: the calls past it are not run. */
	static constexpr int32 MaxCalls = 24;
	/** The most bytes one call has. */
	static constexpr int32 MaxCallBytes = 255;

	FEditSessionInput(const uint8* InData, size_t InSize) : Data(InData), Size(InSize) {}

	/** Moves to the next call's bytes; false at the end of the input. */
	bool NextCall()
	{
		if (CallEnd >= Size)
		{
			return false;
		}
		Offset = CallEnd + 1;
		CallEnd = FMath::Min(Offset + Data[CallEnd], Size);
		return true;
	}
	uint8 Byte() { return Offset < CallEnd ? Data[Offset++] : 0; }
	/** 0 to Count - 1 (0 when Count is not positive). */
	int32 Below(int32 Count) { return Count > 0 ? Byte() % Count : 0; }
	bool OneIn(int32 Count) { return Below(Count) == 0; }
	template <size_t N>
	const TCHAR* Pick(const TCHAR* const (&Items)[N])
	{
		return Items[Below(N)];
	}
	/** One of Items, or Fallback when there is none. */
	FString PickOf(const TArray<FString>& Items, const FString& Fallback = FString()) { return Items.IsEmpty() ? Fallback : Items[Below(Items.Num())]; }

private:
	const uint8* Data;
	size_t Size;
	size_t Offset = 0;
	size_t CallEnd = 0;
};

class FEditSessionDecoder
{
public:
	FEditSessionDecoder(FEditSessionInput& InInput, const FEditSessionLedger& InLedger) : Input(InInput), Ledger(InLedger) {}

	/** The next call, from the next call's bytes (a paste of what an export wrote takes none); false at the end of the input. */
	bool Next(FEditSessionCall& OutCall);
	/** Every tool the decoder calls, and "tool action" (in lower case) for each action of its batch tools and of manage_asset. */
	static TArray<FString> Vocabulary();
	/** The reply to the last call, which the next one may use (a paste of what an export wrote). */
	void OnReply(const FEditSessionReply& Reply) { LastReply = Reply; }

private:
	// Arguments.
	FString Name(const TArray<FString>& Real);
	FString Text();
	TSharedPtr<FJsonValue> Number();
	TSharedPtr<FJsonValue> Value();
	FString AssetPath(std::initializer_list<EEditSessionAssetKind> Kinds);
	FString Folder();
	/** A type: a built-in, a native one, or a structure, enumeration or Blueprint of the project. */
	FString TypeName();

	// The project as it stands.
	struct FGraphChoice
	{
		UBlueprint* Blueprint = nullptr;
		FString BlueprintPath;
		FString GraphArgument;
		UEdGraph* Graph = nullptr;
	};
	FGraphChoice ChooseGraph(std::initializer_list<EEditSessionAssetKind> Kinds);
	UEdGraphNode* ChooseNode(const UEdGraph* Graph);
	/** An animation node of the graph, when it has one. */
	const UAnimGraphNode_Base* ChooseAnimNode(const UEdGraph* Graph);
	FString NodeName(const UEdGraph* Graph);
	UEdGraphPin* ChoosePin(const UEdGraphNode* Node, int32 Direction);
	FString PinName(const UEdGraphNode* Node, int32 Direction);
	TArray<FString> VariableNames(const UBlueprint* Blueprint) const;
	TArray<FString> MemberGraphNames(const UBlueprint* Blueprint) const;
	TArray<FString> ComponentNames(const UBlueprint* Blueprint) const;
	TArray<FString> StateNames(const UBlueprint* Blueprint) const;
	TArray<FString> MachineAddresses(const UBlueprint* Blueprint) const;

	// One call of each tool.
	FEditSessionCall PasteNodeText();
	FEditSessionCall ExportNodes();
	FEditSessionCall PasteExportedNodes();
	FEditSessionCall EditGraph();
	FEditSessionCall InsertNode();
	FEditSessionCall LayoutGraph();
	FEditSessionCall Compile();
	FEditSessionCall ManageBlueprint();
	FEditSessionCall ManageComponents();
	FEditSessionCall CreateAsset();
	FEditSessionCall ManageAsset();
	FEditSessionCall SearchAssets();
	FEditSessionCall CreateMaterialExpression();
	FEditSessionCall EditMaterial();
	FEditSessionCall CreateMaterialInstance();
	FEditSessionCall SetMaterialInstanceParameter();
	FEditSessionCall ManageMaterial();
	FEditSessionCall EditWidget();
	FEditSessionCall ManageStateMachine();
	FEditSessionCall ManageAnimation();
	FEditSessionCall ReadBlueprint();
	FEditSessionCall SearchNodes();
	FEditSessionCall InspectClass();
	FEditSessionCall GetReferences();
	FEditSessionCall ReadSourceOrLogs();
	FEditSessionCall ReadMaterial();
	FEditSessionCall ReadWidget();
	/** Everything saved and the editor restarted: the calls after it edit the reloaded project. */
	FEditSessionCall Restart();

	TSharedPtr<FJsonObject> EditGraphOperation(const UEdGraph* Graph);
	TSharedPtr<FJsonObject> BlueprintOperation(const UBlueprint* Blueprint);
	TSharedPtr<FJsonObject> ComponentOperation(const UBlueprint* Blueprint);
	/** A value for a component property. */
	FString ComponentValue(const FString& Property);
	TSharedPtr<FJsonObject> WidgetOperation(const UBlueprint* Blueprint);
	/** A value for a widget or slot property key. */
	TSharedPtr<FJsonValue> WidgetValue(const FString& Key);
	TSharedPtr<FJsonObject> StateMachineOperation(const UBlueprint* Blueprint);
	TSharedPtr<FJsonObject> AnimationOperation(const FString& Asset);
	/** A time of an animation of that length: inside it, at either end, or any number. */
	TSharedPtr<FJsonValue> AnimationTime(float Length);
	TSharedPtr<FJsonObject> MaterialOperation(const FString& Material);
	FString NodeTextBlock(const UEdGraph* Graph, int32 Serial, const TArray<FString>& PastedNames);

	FEditSessionInput& Input;
	const FEditSessionLedger& Ledger;
	FEditSessionReply LastReply;
	/** An export was made: the next call pastes its text here. */
	FGraphChoice PendingPaste;
	bool bPastePending = false;
};
