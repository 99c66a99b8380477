#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphSchema.h"
#include "Misc/Optional.h"

class UK2Node;

/** Names of the metadata the Blueprint graph reads. */
struct BLUEPRINTGRAPH_API FBlueprintMetadata
{
public:
	/** The function runs over several frames; its call resumes from "then" (shown as Completed). */
	static const FName MD_Latent;
	/** The parameter the compiler fills with the latent action's info (its pin hidden). */
	static const FName MD_LatentInfo;
	/** Enum (or bool) parameters whose values become the call's execution pins. */
	static const FName MD_ExpandEnumAsExecs;
	/** Synonym for MD_ExpandEnumAsExecs */
	static const FName MD_ExpandBoolAsExecs;
	/** The category that a function appears under in the palette. */
	static const FName MD_FunctionCategory;
	/** Parameters that take any structure: their pins are wildcards typed by what is wired to them. */
	static const FName MD_CustomStructureParam;
	/** The name an item shows; on a parameter, the label of its pin. */
	static const FName MD_DisplayName;
	/** Groups ("A|B", groups split by commas) of set parameters and their elements, wildcards sharing one element type. */
	static const FName MD_SetParam;
	/** The map parameter whose key and value types its key and value parameters share; wildcards until wired. */
	static const FName MD_MapParam;
	/** The parameter (or array of them) typed as the map's keys. */
	static const FName MD_MapKeyParam;
	/** The parameter (or array of them) typed as the map's values. */
	static const FName MD_MapValueParam;
	/** The table parameter whose rows the editor offers for the call's row name. */
	static const FName MD_DataTablePin;
	/** On a class: its Blueprints have no world of their own, so the nodes that need one show a world context input. */
	static const FName MD_ShowWorldContextPin;
	/** On a variable: an input of the nodes that make an object of its class. */
	static const FName MD_ExposeOnSpawn;

private:
	FBlueprintMetadata() {}
};

/**
 * The rules of Blueprint graphs. Links run from an output to an input of another node, between pins of
 * compatible types (execution pins only with execution pins; a wildcard, such as a reroute knot's, with
 * anything). An execution output and a data input hold one link: a new one replaces it; execution inputs
 * and data outputs take many. Pin defaults are checked against the pin's type before they are set.
 */
class BLUEPRINTGRAPH_API UEdGraphSchema_K2 : public UEdGraphSchema
{
	DECLARE_CLASS_INTRINSIC(UEdGraphSchema_K2, UEdGraphSchema, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UEdGraphSchema_K2() = default;

	// Pin categories.
	static const FName PC_Exec;
	static const FName PC_Boolean;
	static const FName PC_Byte;
	static const FName PC_Class;
	static const FName PC_SoftClass;
	static const FName PC_Int;
	static const FName PC_Int64;
	static const FName PC_Float;
	static const FName PC_Double;
	static const FName PC_Real;
	static const FName PC_Name;
	static const FName PC_Delegate;
	static const FName PC_MCDelegate;
	static const FName PC_Object;
	static const FName PC_Interface;
	static const FName PC_SoftObject;
	static const FName PC_String;
	static const FName PC_Text;
	static const FName PC_Struct;
	static const FName PC_Wildcard;
	static const FName PC_FieldPath;
	static const FName PC_Enum;

	// Pin sub-categories.
	static const FName PSC_Self;
	static const FName PSC_Index;
	static const FName PSC_Bitmask;

	// Pin names.
	static const FName PN_Execute;
	static const FName PN_Then;
	static const FName PN_Completed;
	static const FName PN_DelegateEntry;
	static const FName PN_EntryPoint;
	static const FName PN_Self;
	static const FName PN_Else;
	static const FName PN_Loop;
	static const FName PN_Exit;
	static const FName PN_ReturnValue;
	static const FName PN_ObjectToCast;
	static const FName PN_Condition;
	static const FName PN_Start;
	static const FName PN_Stop;
	static const FName PN_Index;
	static const FName PN_Item;
	static const FName PN_CastSucceeded;
	static const FName PN_CastFailed;

	// Graph and function names.
	static const FName FN_UserConstructionScript;
	static const FName FN_ExecuteUbergraphBase;
	static const FName GN_EventGraph;
	static const FName GN_AnimGraph;
	/** The category of a variable made without one: a text, as a variable's category is. */
	static const FText VR_DefaultCategory;

	/** The function that converts one pin type into another, and the library that holds it. */
	struct FSearchForAutocastFunctionResults
	{
		FName TargetFunction;
		UClass* FunctionOwner = nullptr;
	};

	// Connections.
	/**
	 * Pins whose types do not fit but that a pure library function converts ("BlueprintAutocast": integer to
	 * float, float to integer by truncation, numbers to string and text, ...; an object to its display name or its
	 * class) are answered CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE, "Convert <output type> to <input type>".
	 */
	const FPinConnectionResponse CanCreateConnection(const UEdGraphPin* PinA, const UEdGraphPin* PinB) const override;
	/** Links the pins as CanCreateConnection allows and marks the Blueprint modified. */
	bool TryCreateConnection(UEdGraphPin* PinA, UEdGraphPin* PinB) const override;
	/** The base's breaks, each marking the Blueprint modified as the editor's do. */
	void BreakNodeLinks(UEdGraphNode& TargetNode) const override;
	void BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const override;
	void BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const override;
	/** Places a call of the conversion function halfway between the two nodes and wires it between the pins. */
	bool CreateAutomaticConversionNodeAndConnections(UEdGraphPin* PinA, UEdGraphPin* PinB) const override;
	/** The conversion the editor inserts between an output of OutputPinType and an input of InputPinType, if any. */
	TOptional<FSearchForAutocastFunctionResults> SearchForAutocastFunction(const FEdGraphPinType& OutputPinType, const FEdGraphPinType& InputPinType) const;
	bool ArePinsCompatible(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UClass* CallingContext = nullptr, bool bIgnoreArray = false) const override;
	/** True when a value of type Output may flow into a pin of type Input; CallingContext is the class "self" means. */
	bool ArePinTypesCompatible(const FEdGraphPinType& Output, const FEdGraphPinType& Input, const UClass* CallingContext = nullptr, bool bIgnoreArray = false) const;
	/** Whether a value of the type can pick an option as an index wildcard (a Select's "Index") takes it: a boolean, an integer or a byte, or another index. */
	inline bool IsIndexWildcardCompatible(const FEdGraphPinType& PinType) const
	{
		return !PinType.IsContainer()
			&& (PinType.PinCategory == PC_Boolean || PinType.PinCategory == PC_Int || PinType.PinCategory == PC_Byte
				|| (PinType.PinCategory == PC_Wildcard && PinType.PinSubCategory == PSC_Index));
	}
	/** Sorts two pins into input and output; false when both have the same direction. */
	static bool CategorizePinsByDirection(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UEdGraphPin*& InputPin, const UEdGraphPin*& OutputPin);

	// Pin defaults.
	/** The default a function declares for a parameter: metadata named after the parameter, else its C++ default. */
	static bool FindFunctionParameterDefaultValue(const UFunction* Function, const FProperty* Param, FString& OutString);
	FString IsPinDefaultValid(const UEdGraphPin* Pin, const FString& NewDefaultValue, TObjectPtr<UObject> NewDefaultObject, const FText& InNewDefaultText) const override;
	/** Checks a default against a pin type alone; OutMsg gets why it does not fit. */
	virtual bool DefaultValueSimpleValidation(const FEdGraphPinType& PinType, const FName PinName, const FString& NewDefaultValue, TObjectPtr<UObject> NewDefaultObject,
		const FText& InText, FString* OutMsg = nullptr) const;
	/** Sets a valid default (an object path on object pins, localised text on text pins) and tells the node. */
	void TrySetDefaultValue(UEdGraphPin& Pin, const FString& NewDefaultValue, bool bMarkAsModified = true) const override;
	void TrySetDefaultObject(UEdGraphPin& Pin, UObject* NewDefaultObject, bool bMarkAsModified = true) const override;
	void TrySetDefaultText(UEdGraphPin& InPin, const FText& InNewDefaultText, bool bMarkAsModified = true) const override;
	/**
	 * Splits a default written as text into what a pin of the type holds: an object by its path on object, class and
	 * interface pins ("None" is no object), a text on text pins, the string itself on others.
	 */
	virtual void GetPinDefaultValuesFromString(const FEdGraphPinType& PinType, UObject* OwningObject, const FString& NewValue, FString& UseDefaultValue,
		TObjectPtr<UObject>& UseDefaultObject, FText& UseDefaultText, bool bPreserveTextIdentity = true) const;
	/** Gives a pin being made the value written as text, without telling the node. */
	virtual void SetPinDefaultValueAtConstruction(UEdGraphPin* Pin, const FString& DefaultValueString) const;
	/** Records the default the pin is made with (its text writes it as AutogeneratedDefaultValue) and gives the pin that default. */
	virtual void SetPinAutogeneratedDefaultValue(UEdGraphPin* Pin, const FString& NewValue) const;
	/** The same with the default of the pin's type: "0", "0.0", "false", "None", "0, 0, 0"; none for containers, enumerations and the rest. */
	virtual void SetPinAutogeneratedDefaultValueBasedOnType(UEdGraphPin* Pin) const;
	void ResetPinToAutogeneratedDefaultValue(UEdGraphPin* Pin, bool bCallModifyCallbacks = true) const override;
	/**
	 * Compares by value where the text may differ: reals as numbers, vectors and rotators by their parts, an
	 * enumeration's first value and the zero of a byte, integer, bool or name against an empty autogenerated default.
	 */
	bool DoesDefaultValueMatchAutogenerated(const UEdGraphPin& InPin) const override;
	/** The base name, or the node's own; no name for "execute" and "then"; in its friendly form where the pin allows. */
	FText GetPinDisplayName(const UEdGraphPin* Pin) const override;

	/** Whether the pin's value is edited on the node: not for containers, and of structures only the few with an editor of their own. */
	bool PinDefaultValueIsEditable(const UEdGraphPin& InGraphPin) const;
	/** A variable marked exposed on spawn, by its metadata or its flag. */
	static bool IsPropertyExposedOnSpawn(const FProperty* Property);
	/** Whether a Blueprint may implement the function as an event: an overridable event, neither static, const nor thread-safe, with no outputs. */
	static bool FunctionCanBePlacedAsEvent(const UFunction* InFunction);

	/** The type as the editor names it: "Boolean", "Float (single-precision)", "Actor Object Reference", "Array of Integers". */
	static FText TypeToText(const FEdGraphPinType& Type);
	bool IsSelfPin(const UEdGraphPin& Pin) const { return Pin.PinName == PN_Self; }

	/** A macro, ubergraph or function graph by where the graph (or the graph holding it) sits in its Blueprint. */
	EGraphType GetGraphType(const UEdGraph* TestEdGraph) const override;
	/**
	 * An event that may not be pasted into Graph becomes a custom event of the same object name, place, id, pins and
	 * links, named "CustomEvent" while pasting (InstanceGraph given), else after what it implemented, and made unique
	 * against the Blueprint's functions and variables and InOutExtraNames. Null for an event outside an event graph.
	 */
	UEdGraphNode* CreateSubstituteNode(UEdGraphNode* Node, const UEdGraph* Graph, FObjectInstancingGraph* InstanceGraph, TSet<FName>& InOutExtraNames) const override;
	/** Whether nodes with exec pins may run in the graph: everywhere but anim graphs. */
	bool DoesGraphSupportImpureFunctions(const UEdGraph* InGraph) const;

	/** Which variables CanUserKismetAccessVariable lets through: delegates (event dispatchers) or the rest. */
	enum EDelegateFilterMode
	{
		CannotBeDelegate,
		MustBeDelegate,
		VariablesAndDelegates
	};

	/** Whether a graph may read the property: a Blueprint-visible variable or an assignable dispatcher, as the filter asks; never a parameter. */
	static bool CanUserKismetAccessVariable(const FProperty* Property, const UClass* InClass, EDelegateFilterMode FilterMode);

	/** The pin type that carries a property's value; false for properties no pin can carry. */
	bool ConvertPropertyToPinType(const FProperty* Property, FEdGraphPinType& TypeOut) const;
	/** Adds the entry node (and the result node) of a new function graph named after the graph. */
	virtual void CreateFunctionGraphTerminators(UEdGraph& Graph, UClass* Class) const;
	/** Adds function flags to the extra flags of every function entry node of the graph. */
	void AddExtraFunctionFlags(const UEdGraph* CurrentGraph, int32 ExtraFlags) const;
	/** Whether the graph's functions are static: every graph of a function library, a function graph whose entry is static. */
	bool IsStaticFunctionGraph(const UEdGraph* TestEdGraph) const;
	/** Lets (or stops) the user edit the pins of every editable-pin node of the graph. */
	void MarkFunctionEntryAsEditable(const UEdGraph* CurrentGraph, bool bNewEditable) const;
	/** Adds the entry ("Inputs") and exit ("Outputs") tunnels of a new macro graph; a macro's pins take no signature from Class. */
	virtual void CreateMacroGraphTerminators(UEdGraph& Graph, UClass* Class) const;
	static bool IsExecPin(const UEdGraphPin& Pin) { return Pin.PinType.PinCategory == PC_Exec; }
	/** The node's first execution pin of that direction, or null. */
	UEdGraphPin* FindExecutionPin(const UEdGraphNode& Node, EEdGraphPinDirection PinDirection) const
	{
		UEdGraphPin* const* Found = Node.Pins.FindByPredicate([PinDirection](const UEdGraphPin* Pin) { return Pin->Direction == PinDirection && IsExecPin(*Pin); });
		return Found ? *Found : nullptr;
	}

protected:
	/** The verdict for two pins whose types fit: which existing links the new one replaces. */
	virtual FPinConnectionResponse DetermineConnectionResponseOfCompatibleTypedPins(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UEdGraphPin* InputPin,
		const UEdGraphPin* OutputPin) const;
};
