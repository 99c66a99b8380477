#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Async Load Asset: starts loading the soft reference on "Asset" and goes on through "then"; once the asset is
 * in memory, "Completed" runs with it on "Object". Latent, so event graphs only.
 */
class UK2Node_LoadAsset : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_LoadAsset, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_LoadAsset() = default;

	BLUEPRINTGRAPH_API bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	BLUEPRINTGRAPH_API void AllocateDefaultPins() override;
	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;
	BLUEPRINTGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	BLUEPRINTGRAPH_API FText GetMenuCategory() const override;

	BLUEPRINTGRAPH_API virtual FName GetInputCategory() const;
	BLUEPRINTGRAPH_API virtual FName GetOutputCategory() const;
	BLUEPRINTGRAPH_API virtual FName GetInputPinName() const;
	BLUEPRINTGRAPH_API virtual FName GetOutputPinName() const;
};

/** Async Load Class Asset: the same for a soft class reference on "AssetClass", loaded into "Class". */
class UK2Node_LoadAssetClass : public UK2Node_LoadAsset
{
	DECLARE_CLASS_INTRINSIC(UK2Node_LoadAssetClass, UK2Node_LoadAsset, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_LoadAssetClass() = default;

	BLUEPRINTGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	BLUEPRINTGRAPH_API FText GetTooltipText() const override;
	BLUEPRINTGRAPH_API FText GetKeywords() const override;

	BLUEPRINTGRAPH_API FName GetInputCategory() const override;
	BLUEPRINTGRAPH_API FName GetOutputCategory() const override;
	BLUEPRINTGRAPH_API FName GetInputPinName() const override;
	BLUEPRINTGRAPH_API FName GetOutputPinName() const override;
};
