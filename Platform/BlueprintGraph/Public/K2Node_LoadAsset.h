#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Async Load Asset: starts loading the soft reference on "Asset" and goes on through "then"; once the asset is
 * in memory, "Completed" runs with it on "Object". Latent, so event graphs and macros only.
 */
class BLUEPRINTGRAPH_API UK2Node_LoadAsset : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_LoadAsset, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_LoadAsset() = default;

	void AllocateDefaultPins() override;
	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;

	bool IsNodePure() const override { return false; }
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;
	/** A node saved when "Completed" was still called "then" has its old "then" taken as "Completed". */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;

	virtual const FName& GetInputPinName() const;
	virtual const FName& GetOutputPinName() const;

protected:
	virtual const FName& GetInputCategory() const;
	virtual const FName& GetOutputCategory() const;
};

/** Async Load Class Asset: the same for a soft class reference on "AssetClass", loaded into "Class". */
class UK2Node_LoadAssetClass : public UK2Node_LoadAsset
{
	DECLARE_CLASS_INTRINSIC(UK2Node_LoadAssetClass, UK2Node_LoadAsset, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_LoadAssetClass() = default;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;

protected:
	const FName& GetInputCategory() const override;
	const FName& GetOutputCategory() const override;

	const FName& GetInputPinName() const override;
	const FName& GetOutputPinName() const override;
};
