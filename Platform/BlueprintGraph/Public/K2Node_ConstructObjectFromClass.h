#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/** Base of the nodes that make an object of the class on their "Class" input and return it. */
class BLUEPRINTGRAPH_API UK2Node_ConstructObjectFromClass : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_ConstructObjectFromClass, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_ConstructObjectFromClass() = default;

	static const FName ClassPinName;

	UEdGraphPin* GetClassPin() const { return FindPin(ClassPinName, EGPD_Input); }
	UEdGraphPin* GetResultPin() const { return FindPin(FName(TEXT("ReturnValue")), EGPD_Output); }
	/** The object the new one is made inside, where the node has one: the "self" pin, labelled "Outer". */
	UEdGraphPin* GetOuterPin() const;
	/** The class chosen on the Class pin (its default, or the class of what is wired in); null when none. */
	UClass* GetClassToSpawn() const;

	void AllocateDefaultPins() override;
	/** The menu title when asked for one, else the title format naming the chosen class, or the title without a class. */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** The palette's "Game" category. */
	FText GetMenuCategory() const override;
	/** Keeps the chosen class while the pins are made again, so its exposed inputs come back. */
	void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) override;
	void PinDefaultValueChanged(UEdGraphPin* Pin) override;
	void PinConnectionListChanged(UEdGraphPin* Pin) override;
	/** An outer pin saved under its label ("Outer") is the "self" pin. */
	ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const override;
	/**
	 * An input per variable of InClass marked "Expose on Spawn", each added to OutClassPins when given; the result pin
	 * refers to InClass (the base class when null).
	 */
	virtual void CreatePinsForClass(UClass* InClass, TArray<UEdGraphPin*>* OutClassPins = nullptr);
	/**
	 * Whether the node has a "WorldContextObject" input (after the execution pins): in a Blueprint whose class has no
	 * world of its own (marked ShowWorldContextPin).
	 */
	virtual bool UseWorldContext() const;

protected:
	/** The class the Class pin takes (Object here, Actor for actors). */
	virtual UClass* GetClassPinBaseClass() const;
	/** Whether the node has an outer pin (after the result). */
	virtual bool UseOuter() const { return false; }
	/** The menu title ("Construct Object from Class"). */
	virtual FText GetBaseNodeTitle() const;
	/** The title while no class is chosen ("Construct NONE"). */
	virtual FText GetDefaultNodeTitle() const;
	/** The title naming the chosen class as {ClassName} ("Construct {ClassName}"). */
	virtual FText GetNodeTitleFormat() const;

private:
	/** The result pin refers to the chosen class. */
	void UpdateResultType();

	/** The class of the old Class pin while ReconstructNode makes the pins again. */
	UClass* ReconstructingClass = nullptr;
};
