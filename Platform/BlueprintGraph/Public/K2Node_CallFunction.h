#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node.h"
#include "UObject/IntrinsicReflection.h"

/** Whether the user chose to show a call's execution pins (Impure) or to hide them (Pure), over what its function says. */
enum class ENodePurityOverride : int8
{
	Unset = 0,
	Pure,
	Impure
};

DECLARE_INTRINSIC_ENUM(ENodePurityOverride, BLUEPRINTGRAPH_API)

/** A call of a function: pins for execution (unless pure), the target object (unless static) and each parameter. */
class BLUEPRINTGRAPH_API UK2Node_CallFunction : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_CallFunction, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	/** A call keeps every pin it loses, its execution pins too. */
	UK2Node_CallFunction() : bDefaultsToPureFunc(false), bWantsEnumToExecExpansion(false) { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAll; }

	/** Whether the function is pure, so that the call shows no execution pins unless the user asks for them. */
	uint32 bDefaultsToPureFunc : 1;
	/** Whether an enum (or bool) parameter the function's ExpandEnumAsExecs / ExpandBoolAsExecs names becomes execution pins. */
	uint32 bWantsEnumToExecExpansion : 1;

	FMemberReference FunctionReference;

	/** The function the node calls; null when its reference does not resolve. */
	UFunction* GetTargetFunction() const;
	/** Sets the node up to call Function (does not keep the function itself). */
	virtual void SetFromFunction(const UFunction* Function);
	FName GetFunctionName() const { return FunctionReference.GetMemberName(); }
	/** Whether the function is a latent operation. */
	bool IsLatentFunction() const;

	/** An impure call that returns nothing and is not latent may run on several targets. */
	static bool CanFunctionSupportMultipleTargets(const UFunction* Function);

	bool AllowMultipleSelfs(bool bInputAsArray) const override;
	/** Whether the node shows no execution pins: its function's purity, or what the user chose over it. */
	bool IsNodePure() const override;
	/** A Pure choice on a function that lost its outputs is forgotten: a pure call with no outputs would never run. */
	void PostReconstructNode() override;
	/** A function whose output type follows an input ("DeterminesOutputType") narrows the output to what is wired in. */
	void NotifyPinConnectionListChanged(UEdGraphPin* Pin) override;
	/** A container cannot go where a set's, map's or array's element goes, nor an execution wire into a wildcard. */
	bool IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const override;
	void AllocateDefaultPins() override;
	/** The pins the function's metadata hides in this Blueprint are hidden, and lose what a pasted text gave them. */
	void PostPasteNode() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	/** The target pin: typed by the class that first declares the function, "self" for one the Blueprint declares. */
	virtual UEdGraphPin* CreateSelfPin(const UFunction* Function);
	/**
	 * The execution pins of an impure call: execute and then, or one pin per value of each expanded parameter in their
	 * place (inputs for an input parameter, outputs for an output one).
	 */
	void CreateExecPinsForFunctionCall(const UFunction* Function);
	/** The parameters the function's ExpandEnumAsExecs and ExpandBoolAsExecs metadata name, in their order. */
	static void GetExpandEnumPinNames(const UFunction* Function, TArray<FName>& EnumNamesToCheck);
	/** Whether the function's CustomStructureParam metadata names the parameter: its pin is a wildcard taking what is wired to it. */
	static bool IsStructureWildcardProperty(const UFunction* InFunction, const FName PropertyName);
	/** Whether the function's SetParam, MapParam, MapKeyParam or MapValueParam metadata names the parameter: its pin is a wildcard. */
	static bool IsWildcardProperty(const UFunction* InFunction, const FProperty* InProperty);
	/** The function's Category. */
	FText GetMenuCategory() const override;

private:
	ENodePurityOverride NodePurityOverride = ENodePurityOverride::Unset;

	/** Expands only when a named parameter is an enum, byte enum or bool. */
	void DetermineWantsEnumToExecExpansion(const UFunction* Function);
	void SetExpandedEnumDefaults(const UFunction* Function);
	bool AreExecPinsVisible() const;
	bool FunctionHasOutputs() const;
	/** The CustomStructureParam pins (or that one, when it is one) take the type of their first link; unwired they are wildcards again. */
	void UpdateCustomStructurePins(UEdGraphPin* SinglePin = nullptr);
	/**
	 * The pins of each SetParam group, and a map with its key and value pins, take the type of the first of them that
	 * is wired (or holds a value of its own); with none, they are wildcards again.
	 */
	void ConformContainerPins();
};
