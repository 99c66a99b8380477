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
	/** The type the macro's wildcard pins took from what is wired to them; none while nothing typed is wired. */
	FEdGraphPinType ResolvedWildcardType;

	void SetMacroGraph(UEdGraph* Graph) { MacroGraphReference.SetGraph(Graph); }
	UEdGraph* GetMacroGraph() const { return MacroGraphReference.GetGraph(); }
	UBlueprint* GetSourceBlueprint() const { return MacroGraphReference.GetBlueprint(); }

	void AllocateDefaultPins() override;
	/** The wildcard pins take the type of the first typed pin wired to one of them (each keeps its container). */
	void PostReconstructNode() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
