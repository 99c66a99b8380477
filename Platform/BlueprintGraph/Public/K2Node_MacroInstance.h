#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node_Tunnel.h"

/** A use of a macro graph; its pins are the macro's tunnel pins. */
class UK2Node_MacroInstance : public UK2Node_Tunnel
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MacroInstance, UK2Node_Tunnel, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_MacroInstance() = default;

private:
	FGraphReference MacroGraphReference;

public:
	/**
	 * The type the macro's wildcard pins were given, as earlier editors kept it: the pins now take their types from
	 * their links, so it is set only while a wired pin stays a wildcard, and cleared once none is wired.
	 */
	FEdGraphPinType ResolvedWildcardType;

	/** Whether a change of links asks for the pins to be made again. */
	bool bReconstructNode = false;

	void SetMacroGraph(UEdGraph* Graph) { MacroGraphReference.SetGraph(Graph); }
	UEdGraph* GetMacroGraph() const { return MacroGraphReference.GetGraph(); }
	UBlueprint* GetSourceBlueprint() const { return MacroGraphReference.GetBlueprint(); }

	void AllocateDefaultPins() override;
	/** A wildcard pin wired to a typed pin takes its type; then the other wildcard pins follow (each keeps its container). */
	void PostReconstructNode() override;
	/** A wildcard pin wired takes the type of its link and the others follow; an unwired pin asks for the pins to be made again. */
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	void NodeConnectionListChanged() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;

protected:
	void PostFixupAllWildcardPins(bool bInAllWildcardPinsUnlinked) override;

private:
	/** One pin per pin of the macro's entry and exit tunnels, the other way round. */
	void CreateMacroPins(const UEdGraph& Macro);

	/**
	 * The wildcard pins still untyped take the type of one that has a type. The editor works it out through a copy of
	 * the macro's graph; the macros whose wildcards share one type (the loops over an array) come out the same.
	 */
	void InferWildcards();
};
