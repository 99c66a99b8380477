#include "EdGraphSchema_K2.h"
#include "Containers/UnrealString.h"
#include "Engine/MemberReference.h"
#include "Engine/Blueprint.h"
#include "K2Node_CallArrayFunction.h"
#include "K2Node_BaseAsyncTask.h"
#include "K2Node_CallFunction.h"
#include "GameFramework/Actor.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_ComponentBoundEvent.h"
#include "K2Node_ActorBoundEvent.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_Tunnel.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Misc/DefaultValueHelper.h"
#include "Misc/PackageName.h"
#include "Templates/Casts.h"
#include "UObject/EnumProperty.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include "WildcardPinTypes.h"

#define LOCTEXT_NAMESPACE "KismetSchema"

IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraphSchema_K2, UEdGraphSchema, {})

const FName UEdGraphSchema_K2::PC_Exec(TEXT("exec"));
const FName UEdGraphSchema_K2::PC_Boolean(TEXT("bool"));
const FName UEdGraphSchema_K2::PC_Byte(TEXT("byte"));
const FName UEdGraphSchema_K2::PC_Class(TEXT("class"));
const FName UEdGraphSchema_K2::PC_SoftClass(TEXT("softclass"));
const FName UEdGraphSchema_K2::PC_Int(TEXT("int"));
const FName UEdGraphSchema_K2::PC_Int64(TEXT("int64"));
const FName UEdGraphSchema_K2::PC_Float(TEXT("float"));
const FName UEdGraphSchema_K2::PC_Double(TEXT("double"));
// The category given to floating-point properties; PC_Float or PC_Double then goes in the
// subcategory to tell the precision.
const FName UEdGraphSchema_K2::PC_Real(TEXT("real"));
const FName UEdGraphSchema_K2::PC_Name(TEXT("name"));
const FName UEdGraphSchema_K2::PC_Delegate(TEXT("delegate"));
const FName UEdGraphSchema_K2::PC_MCDelegate(TEXT("mcdelegate"));
const FName UEdGraphSchema_K2::PC_Object(TEXT("object"));
const FName UEdGraphSchema_K2::PC_Interface(TEXT("interface"));
const FName UEdGraphSchema_K2::PC_SoftObject(TEXT("softobject"));
const FName UEdGraphSchema_K2::PC_String(TEXT("string"));
const FName UEdGraphSchema_K2::PC_Text(TEXT("text"));
const FName UEdGraphSchema_K2::PC_Struct(TEXT("struct"));
const FName UEdGraphSchema_K2::PC_Wildcard(TEXT("wildcard"));
const FName UEdGraphSchema_K2::PC_FieldPath(TEXT("fieldpath"));
const FName UEdGraphSchema_K2::PC_Enum(TEXT("enum"));
// As a subcategory, it stands for the class of the calling Blueprint, so such a pin type carries
// no class object of its own.
const FName UEdGraphSchema_K2::PSC_Self(TEXT("self"));
// Marks a wildcard that is limited to index types; ArePinTypesCompatible sends it to a separate
// rule.
const FName UEdGraphSchema_K2::PSC_Index(TEXT("index"));
const FName UEdGraphSchema_K2::PSC_Bitmask(TEXT("bitmask"));
const FName FBlueprintMetadata::MD_Latent(TEXT("Latent"));
const FName FBlueprintMetadata::MD_LatentInfo(TEXT("LatentInfo"));
const FName FBlueprintMetadata::MD_ExpandEnumAsExecs(TEXT("ExpandEnumAsExecs"));
const FName FBlueprintMetadata::MD_ExpandBoolAsExecs(TEXT("ExpandBoolAsExecs"));
const FName FBlueprintMetadata::MD_FunctionCategory(TEXT("Category"));
const FName FBlueprintMetadata::MD_CustomStructureParam(TEXT("CustomStructureParam"));
const FName FBlueprintMetadata::MD_DisplayName(TEXT("DisplayName"));
const FName FBlueprintMetadata::MD_SetParam(TEXT("SetParam"));
const FName FBlueprintMetadata::MD_MapParam(TEXT("MapParam"));
const FName FBlueprintMetadata::MD_MapKeyParam(TEXT("MapKeyParam"));
const FName FBlueprintMetadata::MD_MapValueParam(TEXT("MapValueParam"));
const FName FBlueprintMetadata::MD_DataTablePin(TEXT("DataTablePin"));
const FName FBlueprintMetadata::MD_ShowWorldContextPin(TEXT("ShowWorldContextPin"));
const FName FBlueprintMetadata::MD_ExposeOnSpawn(TEXT("ExposeOnSpawn"));
const FName UEdGraphSchema_K2::PN_Execute(TEXT("execute"));
const FName UEdGraphSchema_K2::PN_Then(TEXT("then"));
const FName UEdGraphSchema_K2::PN_Completed(TEXT("Completed"));
const FName UEdGraphSchema_K2::PN_DelegateEntry(TEXT("delegate"));
const FName UEdGraphSchema_K2::PN_EntryPoint(TEXT("EntryPoint"));
const FName UEdGraphSchema_K2::PN_Self(TEXT("self"));
const FName UEdGraphSchema_K2::PN_Else(TEXT("else"));
const FName UEdGraphSchema_K2::PN_Loop(TEXT("loop"));
const FName UEdGraphSchema_K2::PN_Exit(TEXT("exit"));
const FName UEdGraphSchema_K2::PN_ReturnValue(TEXT("ReturnValue"));
const FName UEdGraphSchema_K2::PN_ObjectToCast(TEXT("Object"));
const FName UEdGraphSchema_K2::PN_Condition(TEXT("Condition"));
const FName UEdGraphSchema_K2::PN_Start(TEXT("Start"));
const FName UEdGraphSchema_K2::PN_Stop(TEXT("Stop"));
const FName UEdGraphSchema_K2::PN_Index(TEXT("Index"));
const FName UEdGraphSchema_K2::PN_Item(TEXT("Item"));
// Has the same text as PN_Then, so a lookup for either name finds the same pin.
const FName UEdGraphSchema_K2::PN_CastSucceeded(TEXT("then"));
const FName UEdGraphSchema_K2::PN_CastFailed(TEXT("CastFailed"));
const FName UEdGraphSchema_K2::FN_UserConstructionScript(TEXT("UserConstructionScript"));
const FName UEdGraphSchema_K2::FN_ExecuteUbergraphBase(TEXT("ExecuteUbergraph"));
const FName UEdGraphSchema_K2::GN_EventGraph(TEXT("EventGraph"));
const FName UEdGraphSchema_K2::GN_AnimGraph(TEXT("AnimGraph"));
const FText UEdGraphSchema_K2::VR_DefaultCategory(LOCTEXT("Default", "Default"));

namespace
{
	/** The category and refinement of one value (no container) of a property's type. */
	bool TerminalTypeOf(const FProperty* Property, FName& OutCategory, FName& OutSubCategory, UObject*& OutSubCategoryObject)
	{
		// The refinements are cleared first because most branches set only the category. When the
		// type is not supported the function returns false and OutCategory keeps whatever it held.
		OutSubCategory = NAME_None;
		OutSubCategoryObject = nullptr;
		if (Property->IsA<FBoolProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Boolean;
		}
		else if (const FByteProperty* Byte = CastField<FByteProperty>(Property))
		{
			// Enum is null for a plain number, and that null is what later separates a plain byte
			// from an enumeration.
			OutCategory = UEdGraphSchema_K2::PC_Byte;
			OutSubCategoryObject = Byte->Enum;
		}
		else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
		{
			// An enum class property is reported as a byte with its enumeration attached, just
			// like the older byte form, so both kinds can be wired together.
			OutCategory = UEdGraphSchema_K2::PC_Byte;
			OutSubCategoryObject = Enum->GetEnum();
		}
		else if (Property->IsA<FIntProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Int;
		}
		else if (Property->IsA<FInt64Property>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Int64;
		}
		else if (Property->IsA<FFloatProperty>() || Property->IsA<FDoubleProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Real;
			OutSubCategory = Property->IsA<FFloatProperty>() ? UEdGraphSchema_K2::PC_Float : UEdGraphSchema_K2::PC_Double;
		}
		else if (Property->IsA<FNameProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Name;
		}
		else if (Property->IsA<FStrProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_String;
		}
		else if (Property->IsA<FTextProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Text;
		}
		else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_Struct;
			OutSubCategoryObject = Struct->Struct;
		}
		else if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			// The order of these branches matters: class properties derive from object properties,
			// and soft class properties from soft object properties, so each special kind must be
			// tested before its base or it would be reported as a plain object.
			OutCategory = UEdGraphSchema_K2::PC_Class;
			OutSubCategoryObject = ClassProperty->MetaClass;
		}
		else if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_SoftClass;
			OutSubCategoryObject = SoftClass->MetaClass;
		}
		else if (const FSoftObjectProperty* SoftObject = CastField<FSoftObjectProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_SoftObject;
			OutSubCategoryObject = SoftObject->PropertyClass;
		}
		else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
		{
			// An object pointer typed as an interface class becomes an interface pin, the same
			// category an interface property gets below.
			OutCategory = Object->PropertyClass && Object->PropertyClass->HasAnyClassFlags(CLASS_Interface) ? UEdGraphSchema_K2::PC_Interface : UEdGraphSchema_K2::PC_Object;
			OutSubCategoryObject = Object->PropertyClass;
		}
		else if (const FInterfaceProperty* Interface = CastField<FInterfaceProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_Interface;
			OutSubCategoryObject = Interface->InterfaceClass;
		}
		else if (Property->IsA<FDelegateProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Delegate;
		}
		else if (Property->IsA<FMulticastDelegateProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_MCDelegate;
		}
		else
		{
			return false;
		}
		return true;
	}
}

namespace
{
	bool IsRealCategory(const FName Category)
	{
		// Accepts the bare float and double categories besides PC_Real, so types written in either
		// form are treated alike.
		return Category == UEdGraphSchema_K2::PC_Real || Category == UEdGraphSchema_K2::PC_Float || Category == UEdGraphSchema_K2::PC_Double;
	}

	/** One value of a pin type, without its container: the pin's own type or a map's value type. */
	struct FTerminalType
	{
		FName Category;
		FName SubCategory;
		const UObject* SubCategoryObject = nullptr;

		static FTerminalType Key(const FEdGraphPinType& Type) { return {Type.PinCategory, Type.PinSubCategory, Type.PinSubCategoryObject.Get()}; }
		static FTerminalType Value(const FEdGraphPinType& Type)
		{
			// Meaningful only for a map; other pin types leave the value type unused.
			return {Type.PinValueType.TerminalCategory, Type.PinValueType.TerminalSubCategory, Type.PinValueType.TerminalSubCategoryObject.Get()};
		}
		/** The class or struct the type refers to ("self" is the calling context). */
		const UStruct* ReferencedStruct(const UClass* CallingContext) const
		{
			// With PSC_Self the stored object is ignored. The result is null when there is no
			// calling context or the object is not a struct or class, and IsObjectClassCompatible
			// then answers false.
			return SubCategory == UEdGraphSchema_K2::PSC_Self ? CallingContext : Cast<UStruct>(SubCategoryObject);
		}
	};

	bool IsInterfaceClass(const UStruct* Struct)
	{
		const UClass* Class = Cast<UClass>(Struct);
		return Class && Class->HasAnyClassFlags(CLASS_Interface);
	}

	/** An object of class Output fits a reference of class Input: a subclass, or an implementation of Input's interface. */
	bool IsObjectClassCompatible(const UStruct* Output, const UStruct* Input)
	{
		if (!Output || !Input)
		{
			return false;
		}
		// A class never derives from an interface class, so IsChildOf would fail here; the list of
		// implemented interfaces is asked instead.
		if (IsInterfaceClass(Input) && !IsInterfaceClass(Output))
		{
			const UClass* OutputClass = Cast<UClass>(Output);
			return OutputClass && OutputClass->ImplementsInterface(Cast<UClass>(Input));
		}
		// Reached with two classes or two interfaces, where ordinary inheritance decides. An
		// interface going into a class reference fails the first half, because nothing is known of
		// the object behind it.
		return IsInterfaceClass(Input) == IsInterfaceClass(Output) && Output->IsChildOf(Input);
	}

	bool AreTerminalTypesCompatible(const FTerminalType& Output, const FTerminalType& Input, const UClass* CallingContext)
	{
		// Tested before the categories are compared, so a wildcard on either side accepts whatever
		// the other one is.
		if (Output.Category == UEdGraphSchema_K2::PC_Wildcard || Input.Category == UEdGraphSchema_K2::PC_Wildcard)
		{
			return true;
		}
		if (IsRealCategory(Output.Category) && IsRealCategory(Input.Category))
		{
			// Single and double precision convert into each other implicitly.
			return true;
		}
		// The one pair of different categories, besides wildcards and real numbers, that may fit:
		// an object goes into an interface pin if its class implements the interface. The reverse
		// direction falls through to the category test and is refused.
		if (Output.Category == UEdGraphSchema_K2::PC_Object && Input.Category == UEdGraphSchema_K2::PC_Interface)
		{
			return IsObjectClassCompatible(Output.ReferencedStruct(CallingContext), Input.ReferencedStruct(CallingContext));
		}
		if (Output.Category != Input.Category)
		{
			return false;
		}
		// Settles identical types at once, including two self pins, whose class may be unknown
		// when there is no calling context.
		if (Output.SubCategory == Input.SubCategory && Output.SubCategoryObject == Input.SubCategoryObject)
		{
			return true;
		}
		const FName Category = Output.Category;
		if (Category == UEdGraphSchema_K2::PC_Object || Category == UEdGraphSchema_K2::PC_Interface || Category == UEdGraphSchema_K2::PC_Class
			|| Category == UEdGraphSchema_K2::PC_SoftObject || Category == UEdGraphSchema_K2::PC_SoftClass)
		{
			// The direction counts: an Actor output fits an Object input because Actor derives
			// from Object, but an Object output does not fit an Actor input. Class and soft
			// references follow the same rule for the class they name.
			return IsObjectClassCompatible(Output.ReferencedStruct(CallingContext), Input.ReferencedStruct(CallingContext));
		}
		// An enumeration's value goes into a plain byte; a plain byte needs a conversion to become one.
		return Category == UEdGraphSchema_K2::PC_Byte && Output.SubCategory == Input.SubCategory && !Input.SubCategoryObject;
	}

	/** "Integer", "Float (single-precision)", "Actor Object Reference": one value of a type as the editor names it. */
	FString TerminalTypeToString(const FTerminalType& Type)
	{
		const FName Category = Type.Category;
		// A type without an object reads as Object, so an untyped object pin is shown as "Object
		// Object Reference".
		const FString ObjectName = Type.SubCategoryObject ? FName::NameToDisplayString(Type.SubCategoryObject->GetName(), false) : FString(TEXT("Object"));
		if (Category == UEdGraphSchema_K2::PC_Exec) return TEXT("Exec");
		if (Category == UEdGraphSchema_K2::PC_Boolean) return TEXT("Boolean");
		// An enumeration by its name as declared, not as displayed.
		if (Category == UEdGraphSchema_K2::PC_Byte) return Type.SubCategoryObject ? Type.SubCategoryObject->GetName() + TEXT(" Enum") : FString(TEXT("Byte"));
		if (Category == UEdGraphSchema_K2::PC_Enum) return ObjectName;
		if (Category == UEdGraphSchema_K2::PC_Int) return TEXT("Integer");
		if (Category == UEdGraphSchema_K2::PC_Int64) return TEXT("Integer64");
		// The precision comes from the subcategory, or from the category itself in the bare form.
		// PC_Real without a subcategory is shown as double precision.
		if (IsRealCategory(Category)) return Type.SubCategory == UEdGraphSchema_K2::PC_Float || Category == UEdGraphSchema_K2::PC_Float ? TEXT("Float (single-precision)") : TEXT("Float (double-precision)");
		if (Category == UEdGraphSchema_K2::PC_Name) return TEXT("Name");
		if (Category == UEdGraphSchema_K2::PC_String) return TEXT("String");
		if (Category == UEdGraphSchema_K2::PC_Text) return TEXT("Text");
		if (Category == UEdGraphSchema_K2::PC_Struct) return ObjectName + TEXT(" Structure");
		if (Category == UEdGraphSchema_K2::PC_Object) return ObjectName + TEXT(" Object Reference");
		if (Category == UEdGraphSchema_K2::PC_Class) return ObjectName + TEXT(" Class Reference");
		if (Category == UEdGraphSchema_K2::PC_SoftObject) return ObjectName + TEXT(" Soft Object Reference");
		if (Category == UEdGraphSchema_K2::PC_SoftClass) return ObjectName + TEXT(" Soft Class Reference");
		if (Category == UEdGraphSchema_K2::PC_Interface) return ObjectName + TEXT(" Interface");
		if (Category == UEdGraphSchema_K2::PC_Wildcard) return TEXT("Wildcard");
		if (Category == UEdGraphSchema_K2::PC_Delegate || Category == UEdGraphSchema_K2::PC_MCDelegate) return TEXT("Delegate");
		// Categories without a wording of their own show their raw name, so the result is still
		// readable in a message.
		return Category.ToString();
	}

	/** The class that "self" means for a pin: the one generated from the Blueprint holding its node. */
	const UClass* CallingContextOf(const UEdGraphPin* Pin)
	{
		const UBlueprint* Blueprint = Pin->GetOwningNode() ? Pin->GetOwningNode()->GetTypedOuter<UBlueprint>() : nullptr;
		if (!Blueprint)
		{
			return nullptr;
		}
		// The skeleton class is preferred over the generated one; it can already hold members that
		// the full class gets only at the next full compile.
		return Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get();
	}

	/** What FBlueprintEditorUtils::MarkBlueprintAsModified does, for the Blueprint holding Node (this module sits below the editor's). */
	void MarkBlueprintOfNodeModified(const UEdGraphNode* Node)
	{
		if (UBlueprint* Blueprint = Node ? Node->GetTypedOuter<UBlueprint>() : nullptr)
		{
			// Dirty status asks for a recompile, while the package mark asks for a save; an edit
			// needs both. A node outside any Blueprint is passed over.
			Blueprint->Status = BS_Dirty;
			Blueprint->MarkPackageDirty();
		}
	}

	/** Whether a native class declares Function (one it overrides included), rather than the Blueprint compiler. */
	bool HasNativeSignature(const UFunction* Function)
	{
		// Climbs from the declaring class to its nearest native ancestor. A Blueprint override of
		// a native event is thus found again on that ancestor, while a function first added in a
		// Blueprint is not.
		const UClass* Native = Function->GetOwnerClass();
		while (Native && !Native->HasAnyClassFlags(CLASS_Native))
		{
			Native = Native->GetSuperClass();
		}
		// Without a native ancestor there is no class to ask, so the function's own native flag
		// decides.
		return Native ? Native->FindFunctionByName(Function->GetFName()) != nullptr : Function->HasAnyFunctionFlags(FUNC_Native);
	}

	/** The double and the float vector: pins of both write their defaults as "X, Y, Z" and take "X,Y,Z". */
	bool IsVectorStruct(const UObject* Struct)
	{
		// The float vector is matched by path name, the double one by its struct pointer.
		return Struct && (Struct == TBaseStructure<FVector>::Get() || Struct->GetPathName() == TEXT("/Script/CoreUObject.Vector3f"));
	}

	/**
	 * A by-reference parameter that the call makes a temporary for when nothing is wired in: those the function's
	 * "AutoCreateRefTerm" names and, of a function a Blueprint declares, every one.
	 */
	bool IsAutoCreateRefTerm(const UEdGraphPin* Pin)
	{
		// A pin without a name cannot match a parameter, so it is treated like a pin without a
		// node and the answer is false.
		const UEdGraphNode* Node = Pin->PinName.IsNone() ? nullptr : Pin->GetOwningNode();
		const UFunction* Function = nullptr;
		if (const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node))
		{
			Function = Call->GetTargetFunction();
		}
		else if (const UK2Node_BaseAsyncTask* AsyncTask = Cast<UK2Node_BaseAsyncTask>(Node))
		{
			// A proxy node's inputs are passed on to a call of its factory, which makes the terms.
			Function = AsyncTask->GetFactoryFunction();
		}
		if (!Function)
		{
			return false;
		}
		// Handles functions declared in a Blueprint. Both flags must be present, since a
		// by-reference parameter carries CPF_OutParm along with CPF_ReferenceParm; a plain output
		// has only the first.
		if (!HasNativeSignature(Function))
		{
			const FProperty* Param = Function->FindPropertyByName(Pin->PinName);
			if (Param && Param->HasAllPropertyFlags(CPF_Parm | CPF_ReferenceParm))
			{
				return true;
			}
		}
		if (!Function->HasMetaData(TEXT("AutoCreateRefTerm")))
		{
			return false;
		}
		TArray<FString> Names;
		// The metadata is a comma-separated list. "Items, Filter" splits into "Items" and "
		// Filter", and the trim below removes the blank so that a pin named Filter is recognised.
		Function->GetMetaData(TEXT("AutoCreateRefTerm")).ParseIntoArray(Names, TEXT(","), true);
		return Names.ContainsByPredicate([Pin](const FString& Name) { return Name.TrimStartAndEnd() == Pin->PinName.ToString(); });
	}
}

const FPinConnectionResponse UEdGraphSchema_K2::CanCreateConnection(const UEdGraphPin* PinA, const UEdGraphPin* PinB) const
{
	// The unchecked getter is used because GetOwningNode asserts on a pin without a node. After
	// this test the remaining steps may use the checked one.
	if (!PinA || !PinB || !PinA->GetOwningNodeUnchecked() || !PinB->GetOwningNodeUnchecked())
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Invalid nodes"));
	}
	if (PinA->GetOwningNode() == PinB->GetOwningNode())
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, LOCTEXT("ConnectionSameNode", "Both are on the same node"));
	}
	// An orphaned pin survives only to keep old links visible, so it must not gain new ones.
	if (PinA->bOrphanedPin || PinB->bOrphanedPin)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, LOCTEXT("OrphanedPinConnection", "Cannot make new connections to orphaned pin"));
	}
	// Either node may refuse the link by its own rules, before any type is compared.
	FString NodeResponseMessage;
	const UK2Node* OwningNodeA = Cast<UK2Node>(PinA->GetOwningNode());
	const UK2Node* OwningNodeB = Cast<UK2Node>(PinB->GetOwningNode());
	// Each node is asked with its own pin first and the other pin second. The node that refuses
	// fills in the message shown to the user.
	if ((OwningNodeA && OwningNodeA->IsConnectionDisallowed(PinA, PinB, NodeResponseMessage))
		|| (OwningNodeB && OwningNodeB->IsConnectionDisallowed(PinB, PinA, NodeResponseMessage)))
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, NodeResponseMessage);
	}
	if (PinA->bNotConnectable || PinB->bNotConnectable)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, LOCTEXT("PinNotConnectable", "Pin is not connectable"));
	}
	const UEdGraphPin* InputPin = nullptr;
	const UEdGraphPin* OutputPin = nullptr;
	// From here on InputPin and OutputPin are set by direction, whichever order the user dragged
	// in. PinA and PinB are kept for the responses and messages that depend on the argument order.
	if (!CategorizePinsByDirection(PinA, PinB, InputPin, OutputPin))
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, LOCTEXT("ConnectionIncompatible", "Directions are not compatible"));
	}
	// A call that may run on several targets also takes an array of them into its self pin.
	const UK2Node* InputNode = Cast<UK2Node>(InputPin->GetOwningNode());
	// Restricted to a self pin that is not itself an array; ArePinTypesCompatible then skips the
	// container test and compares the element type alone.
	const bool bIgnoreArray = InputNode && InputNode->AllowMultipleSelfs(true) && !InputPin->PinType.IsArray() && IsSelfPin(*InputPin);
	if (ArePinsCompatible(OutputPin, InputPin, CallingContextOf(OutputPin), bIgnoreArray))
	{
		return DetermineConnectionResponseOfCompatibleTypedPins(PinA, PinB, InputPin, OutputPin);
	}
	// Asked only after a direct link has failed, so compatible types never get a needless
	// conversion node. The search here and the one in CreateAutomaticConversionNodeAndConnections
	// use the same pin types and so agree on the function.
	if (SearchForAutocastFunction(OutputPin->PinType, InputPin->PinType).IsSet())
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE,
			FText::Format(LOCTEXT("ConvertPinTypes", "Convert {0} to {1}"), TypeToText(OutputPin->PinType), TypeToText(InputPin->PinType)));
	}
	// Reached when two struct pins neither match nor have a conversion function; the wording
	// replaces the generic message below.
	if (OutputPin->PinType.PinCategory == PC_Struct && InputPin->PinType.PinCategory == PC_Struct)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, LOCTEXT("StructsIncompatible", "Only exactly matching structures are considered compatible."));
	}
	return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW,
		FText::Format(LOCTEXT("DefaultPinIncompatibilityMessage", "{0} is not compatible with {1}."), TypeToText(PinA->PinType), TypeToText(PinB->PinType)));
}

FPinConnectionResponse UEdGraphSchema_K2::DetermineConnectionResponseOfCompatibleTypedPins(const UEdGraphPin* PinA, const UEdGraphPin* PinB,
	const UEdGraphPin* InputPin, const UEdGraphPin* OutputPin) const
{
	// Execution must continue along one path, so an execution output holds one link and a new one
	// replaces it. Data outputs pass this test, as one value may feed many inputs.
	if (IsExecPin(*OutputPin) && !OutputPin->LinkedTo.IsEmpty())
	{
		// The response names the side by argument order, not by direction, hence the comparison
		// with PinA. Mixing the two up would break the links of the wrong pin.
		return FPinConnectionResponse(PinA == OutputPin ? CONNECT_RESPONSE_BREAK_OTHERS_A : CONNECT_RESPONSE_BREAK_OTHERS_B, TEXT("Replace existing output connections"));
	}
	// The self pin of a call that may run on several targets keeps its other links.
	const UK2Node* InputNode = Cast<UK2Node>(InputPin->GetOwningNode());
	const bool bMultipleSelfs = IsSelfPin(*InputPin) && InputNode && InputNode->AllowMultipleSelfs(false);
	// The mirror image of the rule above: a data input takes its value from one place, so its old
	// link gives way, while several execution paths may join at one execution input.
	if (!IsExecPin(*InputPin) && !InputPin->LinkedTo.IsEmpty() && !bMultipleSelfs)
	{
		return FPinConnectionResponse(PinA == InputPin ? CONNECT_RESPONSE_BREAK_OTHERS_A : CONNECT_RESPONSE_BREAK_OTHERS_B, TEXT("Replace existing input connections"));
	}
	return FPinConnectionResponse(CONNECT_RESPONSE_MAKE, FText::GetEmpty());
}

bool UEdGraphSchema_K2::TryCreateConnection(UEdGraphPin* PinA, UEdGraphPin* PinB) const
{
	// The base class asks CanCreateConnection and carries out its answer, which includes breaking
	// old links or calling CreateAutomaticConversionNodeAndConnections. The Blueprint is marked
	// only if something was changed.
	const bool bModified = UEdGraphSchema::TryCreateConnection(PinA, PinB);
	if (bModified)
	{
		MarkBlueprintOfNodeModified(PinA->GetOwningNode());
	}
	return bModified;
}

void UEdGraphSchema_K2::BreakNodeLinks(UEdGraphNode& TargetNode) const
{
	UEdGraphSchema::BreakNodeLinks(TargetNode);
	MarkBlueprintOfNodeModified(&TargetNode);
}

void UEdGraphSchema_K2::BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const
{
	// Taken first: a node that hears of the break may make its pins again, TargetPin's with them.
	const UEdGraphNode* OwningNode = TargetPin.GetOwningNode();
	UEdGraphSchema::BreakPinLinks(TargetPin, bSendsNodeNotifcation);
	MarkBlueprintOfNodeModified(OwningNode);
}

void UEdGraphSchema_K2::BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const
{
	// The node is fetched before the link is broken because the break may lead to the pin being
	// remade, after which TargetPin could no longer be read.
	const UEdGraphNode* TargetNode = TargetPin->GetOwningNode();
	UEdGraphSchema::BreakSinglePinLink(SourcePin, TargetPin);
	MarkBlueprintOfNodeModified(TargetNode);
}

namespace
{
	/** The first parameter a caller passes in (not the return value, not an output). */
	const FProperty* AutocastFirstInputProperty(const UFunction* Function)
	{
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			// A by-reference parameter carries CPF_OutParm as well, so that flag alone would
			// wrongly skip an input such as a const FString&. Only an out parameter without
			// CPF_ReferenceParm counts as a pure output.
			if (It->HasAnyPropertyFlags(CPF_Parm) && !It->HasAnyPropertyFlags(CPF_ReturnParm)
				&& (!It->HasAnyPropertyFlags(CPF_OutParm) || It->HasAnyPropertyFlags(CPF_ReferenceParm)))
			{
				return *It;
			}
		}
		return nullptr;
	}

	bool IsAutocastFunction(const UFunction* Function)
	{
		// Static and pure are required because the conversion node is put in the middle of a data
		// wire, without a target object or execution links. The return value and first input must
		// exist, since the search compares exactly these two with the pins.
		return Function->HasMetaData(TEXT("BlueprintAutocast")) && Function->HasAllFunctionFlags(FUNC_Static | FUNC_Public | FUNC_BlueprintPure)
			&& Function->GetReturnProperty() && AutocastFirstInputProperty(Function);
	}

	/** Conversion functions are found by the exact type of one value; single and double precision count as one. */
	bool AutocastTypesMatch(const FEdGraphPinType& FunctionType, const FEdGraphPinType& PinType)
	{
		// Conversion functions work on single values, so an array, set or map on either side never
		// matches.
		if (FunctionType.IsContainer() || PinType.IsContainer())
		{
			return false;
		}
		// Ignoring the precision lets one function that takes a double serve a float pin too; the
		// wires to it are then accepted by AreTerminalTypesCompatible.
		if (IsRealCategory(FunctionType.PinCategory) && IsRealCategory(PinType.PinCategory))
		{
			return true;
		}
		// Unlike the test for direct links, this has no inheritance: a function that takes an
		// Actor does not match a pin of an Actor subclass.
		return FunctionType.PinCategory == PinType.PinCategory && FunctionType.PinSubCategory == PinType.PinSubCategory
			&& FunctionType.PinSubCategoryObject == PinType.PinSubCategoryObject;
	}

	TOptional<UEdGraphSchema_K2::FSearchForAutocastFunctionResults> AutocastResult(const TCHAR* FunctionName, const TCHAR* LibraryPath)
	{
		// Both the class and the function are checked, so a result that is set can be resolved
		// again by the caller. An empty result means that there is no conversion.
		UClass* Library = FindObject<UClass>(nullptr, LibraryPath);
		if (!Library || !Library->FindFunctionByName(FunctionName))
		{
			return {};
		}
		return UEdGraphSchema_K2::FSearchForAutocastFunctionResults{FName(FunctionName), Library};
	}
}

TOptional<UEdGraphSchema_K2::FSearchForAutocastFunctionResults> UEdGraphSchema_K2::SearchForAutocastFunction(const FEdGraphPinType& OutputPinType,
	const FEdGraphPinType& InputPinType) const
{
	// Also spares the walk through the libraries, where AutocastTypesMatch would refuse each
	// container anyway.
	if (OutputPinType.IsContainer() || InputPinType.IsContainer())
	{
		return {};
	}
	// An object converts only to its class and to its display name; the conversion functions are not asked.
	if (OutputPinType.PinCategory == PC_Object)
	{
		const UClass* OutputClass = Cast<UClass>(OutputPinType.PinSubCategoryObject.Get());
		const UClass* InputClass = Cast<UClass>(InputPinType.PinSubCategoryObject.Get());
		// The object's class must derive from the class the pin asks for: a Pawn output goes into
		// a class pin of Actor, but an Actor output does not go into a class pin of Pawn.
		if (InputPinType.PinCategory == PC_Class && OutputClass && InputClass && OutputClass->IsChildOf(InputClass))
		{
			return AutocastResult(TEXT("GetObjectClass"), TEXT("/Script/Engine.GameplayStatics"));
		}
		if (InputPinType.PinCategory == PC_String)
		{
			return AutocastResult(TEXT("GetDisplayName"), TEXT("/Script/Engine.KismetSystemLibrary"));
		}
		// Stops here for the remaining object conversions, so a library function that takes an
		// object is never picked automatically.
		return {};
	}
	TArray<UClass*> Libraries;
	// Finds the library classes that are loaded at this moment; a library loaded later takes part
	// from the next search on.
	GetDerivedClasses(UBlueprintFunctionLibrary::StaticClass(), Libraries);
	for (UClass* Library : Libraries)
	{
		// Inherited functions are left out so that each one is reported with the library that
		// declares it.
		for (TFieldIterator<UFunction> It(Library, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			FEdGraphPinType ParamType;
			FEdGraphPinType ReturnType;
			// The autocast test must come first: it guarantees a return value and a first input,
			// which the two type conversions then read.
			if (IsAutocastFunction(*It) && ConvertPropertyToPinType(AutocastFirstInputProperty(*It), ParamType) && ConvertPropertyToPinType(It->GetReturnProperty(), ReturnType)
				&& AutocastTypesMatch(ParamType, OutputPinType) && AutocastTypesMatch(ReturnType, InputPinType))
			{
				// The first match wins, so if two functions convert between the same types the
				// order of the libraries and their functions decides.
				return FSearchForAutocastFunctionResults{It->GetFName(), Library};
			}
		}
	}
	return {};
}

bool UEdGraphSchema_K2::CreateAutomaticConversionNodeAndConnections(UEdGraphPin* PinA, UEdGraphPin* PinB) const
{
	// Relies on the pins having opposite directions, which CanCreateConnection has established
	// before it proposes a conversion.
	UEdGraphPin* InputPin = PinA->Direction == EGPD_Input ? PinA : PinB;
	UEdGraphPin* OutputPin = PinA->Direction == EGPD_Input ? PinB : PinA;
	const TOptional<FSearchForAutocastFunctionResults> Autocast = SearchForAutocastFunction(OutputPin->PinType, InputPin->PinType);
	// The search returns a name and an owner rather than a function pointer, so the function is
	// looked up here and may be null.
	UFunction* Function = Autocast.IsSet() ? Autocast.GetValue().FunctionOwner->FindFunctionByName(Autocast.GetValue().TargetFunction) : nullptr;
	UEdGraphNode* InputNode = InputPin->GetOwningNode();
	UEdGraphNode* OutputNode = OutputPin->GetOwningNode();
	UEdGraph* Graph = InputNode->GetGraph();
	if (!Function || !Graph)
	{
		return false;
	}
	FGraphNodeCreator<UK2Node_CallFunction> Creator(*Graph);
	UK2Node_CallFunction* Conversion = Creator.CreateNode(false);
	// Must come before Finalize, which allocates the pins: the function decides which pins the
	// node gets.
	Conversion->SetFromFunction(Function);
	// Halfway between the two nodes' corners.
	Conversion->NodePosX = (InputNode->NodePosX + OutputNode->NodePosX) / 2;
	Conversion->NodePosY = (InputNode->NodePosY + OutputNode->NodePosY) / 2;
	// The node has no pins until this call, so the wiring below has to come after it.
	Creator.Finalize();

	// The first input that takes the output's value and the first output that fits the input get the links.
	const UClass* CallingContext = CallingContextOf(OutputPin);
	bool bOutputWired = false;
	bool bInputWired = false;
	// Walks over a copy, because making a link notifies the nodes and a node may change its Pins
	// array in response.
	for (UEdGraphPin* TestPin : TArray<UEdGraphPin*>(Conversion->Pins))
	{
		// For an integer to string conversion, the integer input takes the original output and the
		// string return value feeds the original input. The flags stop a second fitting pin from
		// being wired after a success; a failed attempt leaves the flag false, so the next pin is
		// tried.
		if (TestPin->Direction == EGPD_Input && !bOutputWired && ArePinTypesCompatible(OutputPin->PinType, TestPin->PinType, CallingContext))
		{
			bOutputWired = TryCreateConnection(TestPin, OutputPin);
		}
		else if (TestPin->Direction == EGPD_Output && !bInputWired && ArePinTypesCompatible(TestPin->PinType, InputPin->PinType, CallingContext))
		{
			bInputWired = TryCreateConnection(TestPin, InputPin);
		}
	}
	return true;
}

bool UEdGraphSchema_K2::FindFunctionParameterDefaultValue(const UFunction* Function, const FProperty* Param, FString& OutString)
{
	// Metadata under the parameter's own name is read first and so overrides the default recorded
	// from the C++ declaration.
	const FString& Named = Function->GetMetaData(Param->GetFName());
	if (!Named.IsEmpty())
	{
		OutString = Named;
		return true;
	}
	// For a parameter named Duration the key is CPP_Default_Duration. An empty entry counts as no
	// default, in which case the function returns false and leaves OutString alone.
	const FString& CppDefault = Function->GetMetaData(FName(*(TEXT("CPP_Default_") + Param->GetName())));
	if (!CppDefault.IsEmpty())
	{
		OutString = CppDefault;
		return true;
	}
	return false;
}

bool UEdGraphSchema_K2::CategorizePinsByDirection(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UEdGraphPin*& InputPin, const UEdGraphPin*& OutputPin)
{
	// Both results are null when the function returns false, so a caller that ignores the return
	// value does not work with stale pins.
	InputPin = nullptr;
	OutputPin = nullptr;
	if (PinA->Direction == PinB->Direction)
	{
		return false;
	}
	InputPin = PinA->Direction == EGPD_Input ? PinA : PinB;
	OutputPin = PinA->Direction == EGPD_Input ? PinB : PinA;
	return true;
}

bool UEdGraphSchema_K2::ArePinsCompatible(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UClass* CallingContext, bool bIgnoreArray) const
{
	const UEdGraphPin* InputPin = nullptr;
	const UEdGraphPin* OutputPin = nullptr;
	// The type test is directional, so the pins are sorted before it; pins of equal direction are
	// never compatible.
	return CategorizePinsByDirection(PinA, PinB, InputPin, OutputPin) && ArePinTypesCompatible(OutputPin->PinType, InputPin->PinType, CallingContext, bIgnoreArray);
}

bool UEdGraphSchema_K2::ArePinTypesCompatible(const FEdGraphPinType& Output, const FEdGraphPinType& Input, const UClass* CallingContext, bool bIgnoreArray) const
{
	// A wildcard without a container takes a value of any container kind.
	const bool bContainersDiffer = Output.ContainerType != Input.ContainerType;
	// A wildcard that has a container of its own is not included: an array of wildcards still
	// needs an array on the other side.
	const bool bOutputTakesAny = Output.PinCategory == PC_Wildcard && !Output.IsContainer();
	const bool bInputTakesAny = Input.PinCategory == PC_Wildcard && !Input.IsContainer();
	if (!bIgnoreArray && bContainersDiffer && !bOutputTakesAny && !bInputTakesAny)
	{
		return false;
	}
	// An index wildcard is handled before the general test, which would let a wildcard accept any
	// type at all.
	if (Output.PinCategory == PC_Wildcard && Output.PinSubCategory == PSC_Index)
	{
		return IsIndexWildcardCompatible(Input);
	}
	if (Input.PinCategory == PC_Wildcard && Input.PinSubCategory == PSC_Index)
	{
		return IsIndexWildcardCompatible(Output);
	}
	if (!AreTerminalTypesCompatible(FTerminalType::Key(Output), FTerminalType::Key(Input), CallingContext))
	{
		return false;
	}
	// Two maps must agree in keys and in values. Name to Integer against Name to String passes the
	// key test above and fails here, because Integer and String are different categories.
	return !(Output.IsMap() && Input.IsMap()) || AreTerminalTypesCompatible(FTerminalType::Value(Output), FTerminalType::Value(Input), CallingContext);
}

FString UEdGraphSchema_K2::IsPinDefaultValid(const UEdGraphPin* Pin, const FString& NewDefaultValue, TObjectPtr<UObject> NewDefaultObject, const FText& InNewDefaultText) const
{
	check(Pin);
	const UEdGraphNode* Node = Pin->GetOwningNode();
	const UBlueprint* Blueprint = Node ? Node->GetTypedOuter<UBlueprint>() : nullptr;
	// Containers and references need a wire, except on a function's result node and where the call makes a temporary.
	const bool bNeedsWire = !(Blueprint && Blueprint->BlueprintType == BPTYPE_Interface) && !IsAutoCreateRefTerm(Pin) && !Cast<UK2Node_FunctionResult>(Node);
	// Tested before the value itself: with no wire, no literal could satisfy such a pin, so the
	// message tells the user what to connect.
	if (bNeedsWire && (Pin->PinType.IsContainer() || Pin->PinType.bIsReference))
	{
		const FText PinName = Pin->GetDisplayName();
		if (Pin->PinType.IsArray())
		{
			return FText::Format(LOCTEXT("BadArrayDefaultVal", "Array inputs (like '{0}') must have an input wired into them (try connecting a MakeArray node)."), PinName).ToString();
		}
		if (Pin->PinType.IsSet())
		{
			return FText::Format(LOCTEXT("BadSetDefaultVal", "Set inputs (like '{0}') must have an input wired into them (try connecting a MakeSet node)."), PinName).ToString();
		}
		if (Pin->PinType.IsMap())
		{
			return FText::Format(LOCTEXT("BadMapDefaultVal", "Map inputs (like '{0}') must have an input wired into them (try connecting a MakeMap node)."), PinName).ToString();
		}
		const FText ActionName = Node ? Node->GetNodeTitle(ENodeTitleType::ListView) : FText::GetEmpty();
		return FText::Format(LOCTEXT("BadRefDefaultVal", "'{0}' in action '{1}' must have an input wired into it (\"by ref\" params expect a valid input to operate on)."), PinName,
			ActionName)
			.ToString();
	}
	FString Message;
	// An empty message means that the value is valid. The setters below rely on this and store a
	// default only when the returned string is empty.
	DefaultValueSimpleValidation(Pin->PinType, Pin->PinName, NewDefaultValue, NewDefaultObject, InNewDefaultText, &Message);
	return Message;
}

bool UEdGraphSchema_K2::DefaultValueSimpleValidation(const FEdGraphPinType& PinType, const FName PinName, const FString& NewDefaultValue, TObjectPtr<UObject> NewDefaultObject,
	const FText& InText, FString* OutMsg) const
{
	// Writes the message if the caller wants one and returns false, so a failing branch can report
	// and leave in one statement. OutMsg may be null when only the answer matters.
	const auto Fail = [OutMsg](const FString& Message)
	{
		if (OutMsg)
		{
			*OutMsg = Message;
		}
		return false;
	};
	const FName Category = PinType.PinCategory;
	const UObject* SubCategoryObject = PinType.PinSubCategoryObject.Get();
	const FString PinNameText = PinName.ToString();
	if (PinType.IsContainer())
	{
		// A container's value comes from a wire (see IsPinDefaultValid).
		return true;
	}
	if (Category == PC_Byte)
	{
		if (const UEnum* Enum = Cast<UEnum>(SubCategoryObject))
		{
			// The default must be the name of an entry, not its number. The entry is looked up by
			// name, so a removed or renamed one is reported here.
			if (Enum->GetIndexByName(FName(*NewDefaultValue)) == INDEX_NONE)
			{
				return Fail(FString::Printf(TEXT("'%s' is not a valid enumerant of '<%s>'"), *NewDefaultValue, *Enum->GetName()));
			}
			return true;
		}
		// An empty default leaves Value at 0 and passes the range test below. "256" parses as a
		// number but fails the range, and "abc" is already refused by the parse.
		int32 Value = 0;
		if (!NewDefaultValue.IsEmpty() && !FDefaultValueHelper::ParseInt(NewDefaultValue, Value))
		{
			return Fail(TEXT("Expected a valid unsigned number for a byte property"));
		}
		return Value >= 0 && Value <= 255 ? true : Fail(TEXT("Expected a value between 0 and 255 for a byte property"));
	}
	if (Category == PC_Class)
	{
		// A class pin keeps its value in the object field, so text in the string field is an
		// error. Having neither is valid and means no class.
		if (!NewDefaultValue.IsEmpty())
		{
			return Fail(FString::Printf(TEXT("String NewDefaultValue '%s' specified on class pin '%s'"), *NewDefaultValue, *PinNameText));
		}
		if (!NewDefaultObject)
		{
			return true;
		}
		const UClass* DefaultClass = Cast<UClass>(NewDefaultObject.Get());
		if (!DefaultClass)
		{
			return Fail(FString::Printf(TEXT("Literal on pin %s is not a class."), *PinNameText));
		}
		const UClass* PinClass = Cast<UClass>(SubCategoryObject);
		if (!PinClass)
		{
			// Without a class the pin is acceptable only if it refers to self; no class is at hand
			// here, so the default cannot be checked against one.
			return PinType.PinSubCategory == PSC_Self ? true : Fail(FString::Printf(TEXT("Failed to find class for pin %s"), *PinNameText));
		}
		return DefaultClass->IsChildOf(PinClass)
			? true
			: Fail(FString::Printf(TEXT("%s isn't a valid subclass of %s (specified on pin %s)"), *NewDefaultObject->GetPathName(), *PinClass->GetName(), *PinNameText));
	}
	if (IsRealCategory(Category))
	{
		// The precision affects the wording alone; both kinds accept the same text, and an empty
		// default is valid.
		const bool bDouble = PinType.PinSubCategory == PC_Double || Category == PC_Double;
		return NewDefaultValue.IsEmpty() || FDefaultValueHelper::IsStringValidFloat(NewDefaultValue)
			? true
			: Fail(bDouble ? TEXT("Expected a valid number for an double property") : TEXT("Expected a valid number for an float property"));
	}
	if (Category == PC_Int || Category == PC_Int64)
	{
		return NewDefaultValue.IsEmpty() || FDefaultValueHelper::IsStringValidInteger(NewDefaultValue)
			? true
			: Fail(Category == PC_Int ? TEXT("Expected a valid number for an integer property") : TEXT("Expected a valid number for an integer64 property"));
	}
	if (Category == PC_Object || Category == PC_Interface)
	{
		// An object pin must say which class it takes, either by its object or through self. The
		// type is checked before the value, so a pin with a broken type is reported even when it
		// has no default.
		if (!SubCategoryObject && PinType.PinSubCategory != PSC_Self)
		{
			return Fail(FString::Printf(TEXT("PinSubCategoryObject on pin '%s' is NULL and PinSubCategory is '%s' not 'self'"), *PinNameText, *PinType.PinSubCategory.ToString()));
		}
		if (!NewDefaultValue.IsEmpty())
		{
			return Fail(FString::Printf(TEXT("String NewDefaultValue '%s' specified on object pin '%s'"), *NewDefaultValue, *PinNameText));
		}
		const UClass* PinClass = Cast<UClass>(SubCategoryObject);
		// The second test lets an interface pin take an object whose class implements the
		// interface, as IsA does not cover that. A null default or a self pin skips both tests.
		if (NewDefaultObject && PinClass && !NewDefaultObject->IsA(PinClass) && !NewDefaultObject->GetClass()->ImplementsInterface(PinClass))
		{
			return Fail(FString::Printf(TEXT("%s isn't a %s (specified on pin %s)"), *NewDefaultObject->GetPathName(), *PinClass->GetName(), *PinNameText));
		}
		return true;
	}
	if (Category == PC_Struct && SubCategoryObject && !NewDefaultValue.IsEmpty())
	{
		const UScriptStruct* Struct = Cast<UScriptStruct>(SubCategoryObject);
		if (!Struct)
		{
			return true;
		}
		// Vectors, rotators and transforms take the editor's own text forms: "X,Y,Z", "Pitch,Yaw,Roll" and
		// "Translation|Rotation|Scale".
		if (IsVectorStruct(Struct) || Struct == TBaseStructure<FRotator>::Get())
		{
			return FDefaultValueHelper::IsStringValidVector(NewDefaultValue)
				? true
				: Fail(IsVectorStruct(Struct) ? TEXT("Invalid value for an FVector") : TEXT("Invalid value for an FRotator"));
		}
		if (Struct->GetPathName() == TEXT("/Script/CoreUObject.Transform"))
		{
			TArray<FString> Parts;
			NewDefaultValue.ParseIntoArray(Parts, TEXT("|"), true);
			// A value such as "0,0,0|0,90,0|1,1,1" splits into three parts that are checked in
			// turn. Empty parts are dropped by the split, so "0,0,0||1,1,1" leaves two and is
			// refused.
			const bool bValid = Parts.Num() == 3 && FDefaultValueHelper::IsStringValidVector(Parts[0]) && FDefaultValueHelper::IsStringValidRotator(Parts[1])
				&& FDefaultValueHelper::IsStringValidVector(Parts[2]);
			return bValid ? true : Fail(TEXT("Invalid value for an FTransform"));
		}
		// For other structs the only reliable test is to import the text into a temporary
		// instance. The buffer has at least one byte, so there is valid memory even for a struct
		// of size zero.
		TArray<uint8> Scratch;
		Scratch.SetNumZeroed(FMath::Max(Struct->GetPropertiesSize(), 1));
		// The struct must be constructed before the import, which assigns to members such as
		// strings and arrays, and destroyed afterwards to release what they allocated. Zeroed
		// memory alone is not enough for a struct with a constructor.
		Struct->InitializeStruct(Scratch.GetData());
		FStringOutputDevice ImportErrors;
		const bool bImported = Struct->ImportText(*NewDefaultValue, Scratch.GetData(), nullptr, PPF_None, &ImportErrors, Struct->GetName()) != nullptr;
		Struct->DestroyStruct(Scratch.GetData());
		// The import may return a position and still have written errors, so the text is valid
		// only when both tests agree.
		return bImported && ImportErrors.IsEmpty() ? true : Fail(FString::Printf(TEXT("Invalid value for an F%s"), *Struct->GetName()));
	}
	// Booleans, names, strings, text and soft references take any text.
	return true;
}

void UEdGraphSchema_K2::TrySetDefaultValue(UEdGraphPin& Pin, const FString& NewDefaultValue, bool bMarkAsModified) const
{
	const FName Category = Pin.PinType.PinCategory;
	// Text pins store their value in DefaultTextValue, so the string is wrapped and passed on to
	// the setter that owns that field.
	if (Category == PC_Text)
	{
		TrySetDefaultText(Pin, FText::FromString(NewDefaultValue), bMarkAsModified);
		return;
	}
	if (Category == PC_Object || Category == PC_Class || Category == PC_Interface)
	{
		// Object pins hold the object itself; the text is its path ("Class'/Path.Name'" also accepted).
		FString Path = NewDefaultValue;
		// Strips the class prefix and quotes. In "Texture'/A.B'" the first quote is at 7 and the
		// length is 13, so Mid(8, 4) gives "/A.B". The last condition demands two separate quotes,
		// so a lone one is left as it is.
		if (int32 Quote = INDEX_NONE; Path.EndsWith(TEXT("'")) && Path.FindChar(TEXT('\''), Quote) && Quote < Path.Len() - 1)
		{
			Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
		}
		// Looks among objects already in memory and loads nothing. An empty path and None both
		// stand for no object.
		UObject* Object = Path.IsEmpty() || Path == TEXT("None") ? nullptr : StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		TrySetDefaultObject(Pin, Object, bMarkAsModified);
		return;
	}
	// The three fields are written together, so that no earlier object or text remains beside the
	// new string. A rejected value leaves the old default untouched.
	if (IsPinDefaultValid(&Pin, NewDefaultValue, nullptr, FText::GetEmpty()).IsEmpty())
	{
		Pin.DefaultObject = nullptr;
		Pin.DefaultValue = NewDefaultValue;
		Pin.DefaultTextValue = FText::GetEmpty();
	}
	// Runs after a rejected value as well, so a node's handler must not take the call as proof
	// that the default is different.
	Pin.GetOwningNode()->PinDefaultValueChanged(&Pin);
	if (bMarkAsModified)
	{
		MarkBlueprintOfNodeModified(Pin.GetOwningNode());
	}
}

void UEdGraphSchema_K2::TrySetDefaultObject(UEdGraphPin& Pin, UObject* NewDefaultObject, bool bMarkAsModified) const
{
	// The string is passed empty because the validation of object and class pins refuses any text
	// next to the object.
	if (IsPinDefaultValid(&Pin, FString(), NewDefaultObject, FText::GetEmpty()).IsEmpty())
	{
		Pin.DefaultObject = NewDefaultObject;
		Pin.DefaultValue.Empty();
		Pin.DefaultTextValue = FText::GetEmpty();
	}
	Pin.GetOwningNode()->PinDefaultValueChanged(&Pin);
	if (bMarkAsModified)
	{
		MarkBlueprintOfNodeModified(Pin.GetOwningNode());
	}
}

void UEdGraphSchema_K2::TrySetDefaultText(UEdGraphPin& InPin, const FText& InNewDefaultText, bool bMarkAsModified) const
{
	// Only text pins hold localised text.
	if (InPin.PinType.PinCategory != PC_Text)
	{
		return;
	}
	// The sibling of the two setters above: the text field gets the value, and the string and
	// object fields are cleared so that the pin has a single default.
	if (IsPinDefaultValid(&InPin, FString(), nullptr, InNewDefaultText).IsEmpty())
	{
		InPin.DefaultObject = nullptr;
		InPin.DefaultValue.Empty();
		InPin.DefaultTextValue = InNewDefaultText;
	}
	InPin.GetOwningNode()->PinDefaultValueChanged(&InPin);
	if (bMarkAsModified)
	{
		MarkBlueprintOfNodeModified(InPin.GetOwningNode());
	}
}

void UEdGraphSchema_K2::GetPinDefaultValuesFromString(const FEdGraphPinType& PinType, UObject* OwningObject, const FString& NewValue, FString& UseDefaultValue,
	TObjectPtr<UObject>& UseDefaultObject, FText& UseDefaultText, bool bPreserveTextIdentity) const
{
	// All three results are reset first, since each branch fills at most one of them and the
	// caller may pass in fields that still hold an old value.
	UseDefaultValue.Empty();
	UseDefaultObject = nullptr;
	UseDefaultText = FText::GetEmpty();
	const FName Category = PinType.PinCategory;
	if (Category == PC_Object || Category == PC_Class || Category == PC_Interface)
	{
		// "Class'/Path.Name'" names the object by its path; a path that is not a whole object path stays text.
		FString Path = NewValue;
		if (int32 Quote = INDEX_NONE; Path.EndsWith(TEXT("'")) && Path.FindChar(TEXT('\''), Quote) && Quote < Path.Len() - 1)
		{
			Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
		}
		// A whole object path never stays as text: if no such object is in memory the result is
		// simply null.
		if (FPackageName::IsValidObjectPath(Path))
		{
			UseDefaultObject = StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		}
		else if (Path != TEXT("None"))
		{
			// Keeps a partial path, such as a short object name, in the string field. None leaves
			// all three results empty.
			UseDefaultValue = MoveTemp(Path);
		}
		return;
	}
	if (Category == PC_Text)
	{
		// The property serves purely as a reader of the text format and holds no state, so one
		// instance is made on first use and shared by later calls.
		static FTextProperty* Reader = new FTextProperty(FFieldVariant(), NAME_None, RF_NoFlags, 0, CPF_None);
		// A text macro (INVTEXT("..."), NSLOCTEXT(...)) gives its text, anything else is the text itself.
		FStringOutputDevice Errors;
		// OwningObject is handed to the import as the owner of the text being read. Errors are
		// collected in a local device, because failing on ordinary text is expected and should not
		// reach the log.
		if (!NewValue.IsEmpty() && !Reader->ImportText_Direct(*NewValue, &UseDefaultText, OwningObject, PPF_None, &Errors))
		{
			UseDefaultText = FText::FromString(NewValue);
		}
		return;
	}
	UseDefaultValue = NewValue;
	// An enumeration's pin made with no default (as its type gives it) holds the enumeration's first value.
	const UEnum* Enum = Cast<UEnum>(PinType.PinSubCategoryObject.Get());
	// Without this, a fresh enumeration pin would have an empty default, which
	// DefaultValueSimpleValidation looks up as an entry name.
	if (Category == PC_Byte && Enum && UseDefaultValue.IsEmpty())
	{
		UseDefaultValue = Enum->GetNameStringByIndex(0);
	}
}

void UEdGraphSchema_K2::SetPinDefaultValueAtConstruction(UEdGraphPin* Pin, const FString& DefaultValueString) const
{
	// Writes straight into the pin's fields, with no validation and no notice to the node, as the
	// node is still being built.
	GetPinDefaultValuesFromString(Pin->PinType, Pin->GetOwningNodeUnchecked(), DefaultValueString, Pin->DefaultValue, Pin->DefaultObject, Pin->DefaultTextValue);
}

bool UEdGraphSchema_K2::PinDefaultValueIsEditable(const UEdGraphPin& InGraphPin) const
{
	if (InGraphPin.PinType.IsContainer())
	{
		return false;
	}
	if (InGraphPin.PinType.PinCategory == PC_Struct)
	{
		// Only the structs listed here can be edited on the pin; others need a wire or a node that
		// makes them. The last one is matched by path name rather than by struct pointer.
		const UObject* Struct = InGraphPin.PinType.PinSubCategoryObject.Get();
		return IsVectorStruct(Struct) || Struct == TBaseStructure<FRotator>::Get() || Struct == TBaseStructure<FTransform>::Get()
			|| Struct == TBaseStructure<FLinearColor>::Get() || Struct == TBaseStructure<FColor>::Get()
			|| (Struct && Struct->GetPathName() == TEXT("/Script/Engine.CollisionProfileName"));
	}
	return true;
}

bool UEdGraphSchema_K2::FunctionCanBePlacedAsEvent(const UFunction* InFunction)
{
	// An event runs on an object when it is called from outside, which rules out static functions
	// and delegate signatures. Functions that are const, deprecated, internal or marked to be made
	// as functions are refused as well, and null is answered with false.
	if (!InFunction || !InFunction->HasAllFunctionFlags(FUNC_BlueprintEvent) || InFunction->HasAnyFunctionFlags(FUNC_Delegate | FUNC_Static | FUNC_Const)
		|| InFunction->GetBoolMetaData(TEXT("BlueprintInternalUseOnly")) || InFunction->HasMetaData(TEXT("DeprecatedFunction"))
		|| InFunction->HasMetaData(TEXT("ForceAsFunction")))
	{
		return false;
	}
	const UClass* Owner = InFunction->GetOwnerClass();
	// A native function inherits the mark from its class unless it opts out with
	// NotBlueprintThreadSafe, while a function with the mark of its own needs neither.
	const bool bThreadSafe = InFunction->HasMetaData(TEXT("BlueprintThreadSafe"))
		|| (InFunction->HasAnyFunctionFlags(FUNC_Native) && Owner && Owner->HasMetaData(TEXT("BlueprintThreadSafe")) && !InFunction->HasMetaData(TEXT("NotBlueprintThreadSafe")));
	if (bThreadSafe)
	{
		return false;
	}
	// A by-reference parameter that is not const is an output, but one the event can still take.
	for (TFieldIterator<FProperty> It(InFunction); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		// An event has no result node, so a return value or pure output could not be supplied. A
		// const reference is an input despite its CPF_OutParm flag and passes.
		if (It->HasAnyPropertyFlags(CPF_ReturnParm) || (It->HasAnyPropertyFlags(CPF_OutParm) && !It->HasAnyPropertyFlags(CPF_ReferenceParm | CPF_ConstParm)))
		{
			return false;
		}
	}
	return true;
}

bool UEdGraphSchema_K2::IsPropertyExposedOnSpawn(const FProperty* Property)
{
	// The metadata and the property flag are accepted as equals, since a property may carry either
	// one. Null answers false.
	return Property && (Property->HasMetaData(FBlueprintMetadata::MD_ExposeOnSpawn) || Property->HasAllPropertyFlags(CPF_ExposeOnSpawn));
}

void UEdGraphSchema_K2::SetPinAutogeneratedDefaultValue(UEdGraphPin* Pin, const FString& NewValue) const
{
	// Recorded before the reset, which reads it back from the pin to fill in the current default.
	Pin->AutogeneratedDefaultValue = NewValue;
	ResetPinToAutogeneratedDefaultValue(Pin, false);
}

bool UEdGraphSchema_K2::DoesDefaultValueMatchAutogenerated(const UEdGraphPin& InPin) const
{
	const FName Category = InPin.PinType.PinCategory;
	const UObject* SubCategoryObject = InPin.PinType.PinSubCategoryObject.Get();
	if (Category == PC_Enum || Category == PC_Byte)
	{
		// An enumeration records no autogenerated default, so that a change of its first value is followed.
		if (InPin.AutogeneratedDefaultValue.IsEmpty())
		{
			const FString Default = InPin.GetDefaultAsString();
			if (Default.IsEmpty())
			{
				return true;
			}
			if (const UEnum* Enum = Cast<UEnum>(SubCategoryObject))
			{
				// Resetting such a pin writes the first entry's name into DefaultValue, so with
				// nothing recorded that name counts as unchanged.
				return InPin.DefaultValue.Equals(Enum->GetNameStringByIndex(0), ESearchCase::IgnoreCase);
			}
			// Compares the number and not the text, so "0" and "00" both count as the unchanged
			// value of a plain byte.
			if (Category == PC_Byte && FCString::Atoi(*Default) == 0)
			{
				return true;
			}
		}
	}
	else if (Category == PC_Real)
	{
		// Numbers are compared by value: "0.0", "0" and an empty string all read as zero, so a
		// different way of writing them is not seen as a user's change.
		return FCString::Atod(*InPin.AutogeneratedDefaultValue) == FCString::Atod(*InPin.DefaultValue);
	}
	else if (Category == PC_Struct && IsVectorStruct(SubCategoryObject))
	{
		// Text that does not read as one is the zero vector.
		FVector Autogenerated = FVector::ZeroVector;
		FVector Default = FVector::ZeroVector;
		FDefaultValueHelper::ParseVector(InPin.AutogeneratedDefaultValue, Autogenerated);
		FDefaultValueHelper::ParseVector(InPin.DefaultValue, Default);
		// Compared as vectors because the spelling varies: "0, 0, 0" and "0,0,0" differ as strings
		// but give the same value.
		return Autogenerated == Default;
	}
	else if (Category == PC_Struct && SubCategoryObject == TBaseStructure<FRotator>::Get())
	{
		FRotator Autogenerated = FRotator::ZeroRotator;
		FRotator Default = FRotator::ZeroRotator;
		FDefaultValueHelper::ParseRotator(InPin.AutogeneratedDefaultValue, Autogenerated);
		FDefaultValueHelper::ParseRotator(InPin.DefaultValue, Default);
		return Autogenerated == Default;
	}
	else if (InPin.AutogeneratedDefaultValue.IsEmpty())
	{
		// Pins without a recorded default, for example ones nobody assigned any, are compared with
		// the natural zero of their type: empty, false, 0 or None.
		const FString Default = InPin.GetDefaultAsString();
		if (Default.IsEmpty())
		{
			return true;
		}
		if (Category == PC_Boolean)
		{
			return Default == TEXT("false");
		}
		if ((Category == PC_Int && FCString::Atoi(*Default) == 0) || (Category == PC_Int64 && FCString::Atoi64(*Default) == 0))
		{
			return true;
		}
		if (Category == PC_Name)
		{
			return Default == TEXT("None");
		}
	}
	// Reached by types without a rule above and by cases that did not settle there, such as an
	// integer with a recorded default or a non-zero byte.
	return Super::DoesDefaultValueMatchAutogenerated(InPin);
}

FText UEdGraphSchema_K2::GetPinDisplayName(const UEdGraphPin* Pin) const
{
	if (!Pin)
	{
		return FText::GetEmpty();
	}
	const UEdGraphNode* Node = Pin->GetOwningNode();
	FText DisplayName;
	// A node that names its own pins is taken at its word, so the hiding of execution pin names
	// below does not apply to it.
	if (Node->ShouldOverridePinNames())
	{
		DisplayName = Node->GetPinNameOverride(*Pin);
	}
	else
	{
		DisplayName = Super::GetPinDisplayName(Pin);
		// Execution pins named "execute" and "then" (in any case, as names compare) show no name: the arrow says it.
		const FName Name(*DisplayName.ToString());
		if (Pin->PinType.PinCategory == PC_Exec && (Name == PN_Execute || Name == PN_Then))
		{
			DisplayName = FText::GetEmpty();
		}
	}
	// The editor shows friendly names unless its style settings say otherwise; they are left at that default here.
	if (Pin->bAllowFriendlyName)
	{
		// Splits a name into words, and the flag drops the leading b of a boolean: bIsVisible is
		// shown as "Is Visible". The result is culture invariant, so it is not gathered for
		// translation.
		DisplayName = FText::AsCultureInvariant(FName::NameToDisplayString(DisplayName.ToString(), Pin->PinType.PinCategory == PC_Boolean));
	}
	return DisplayName;
}

void UEdGraphSchema_K2::SetPinAutogeneratedDefaultValueBasedOnType(UEdGraphPin* Pin) const
{
	const FEdGraphPinType& Type = Pin->PinType;
	const FName Category = Type.PinCategory;
	const UObject* SubCategoryObject = Type.PinSubCategoryObject.Get();
	FString NewValue;
	if (Type.IsContainer())
	{
		// A container starts empty, which its text writes as no default.
	}
	else if (Category == PC_Int || Category == PC_Int64 || (Category == PC_Byte && !Cast<UEnum>(SubCategoryObject)))
	{
		// A byte with an enumeration does not get here; it matches no branch and keeps the empty
		// string.
		NewValue = TEXT("0");
	}
	else if (Category == PC_Real)
	{
		NewValue = TEXT("0.0");
	}
	else if (Category == PC_Boolean)
	{
		NewValue = TEXT("false");
	}
	else if (Category == PC_Name)
	{
		NewValue = TEXT("None");
	}
	else if (Category == PC_Struct && (IsVectorStruct(SubCategoryObject) || SubCategoryObject == TBaseStructure<FRotator>::Get()))
	{
		// Written with blanks after the commas, the form in which vector pins write their values;
		// DoesDefaultValueMatchAutogenerated parses it back.
		NewValue = TEXT("0, 0, 0");
	}
	// An enumeration's pin records none, so that its default follows the enumeration's first value if that changes.
	SetPinAutogeneratedDefaultValue(Pin, NewValue);
}

void UEdGraphSchema_K2::ResetPinToAutogeneratedDefaultValue(UEdGraphPin* Pin, bool bCallModifyCallbacks) const
{
	UEdGraphNode* Node = Pin->GetOwningNode();
	if (Pin->bOrphanedPin)
	{
		// An orphaned pin has nothing to go back to: it goes when nothing holds it.
		Node->PinConnectionListChanged(Pin);
		return;
	}
	// Takes the same path as construction, so a recorded path becomes an object and an empty
	// enumeration default becomes the first entry's name.
	GetPinDefaultValuesFromString(Pin->PinType, Node, Pin->AutogeneratedDefaultValue, Pin->DefaultValue, Pin->DefaultObject, Pin->DefaultTextValue, false);
	// Skipped while a node is setting up its pins, when SetPinAutogeneratedDefaultValue passes
	// false: the node would otherwise react to its own construction and the Blueprint would be
	// marked dirty.
	if (bCallModifyCallbacks)
	{
		Node->PinDefaultValueChanged(Pin);
		MarkBlueprintOfNodeModified(Node);
	}
}

FText UEdGraphSchema_K2::TypeToText(const FEdGraphPinType& Type)
{
	const FString Terminal = TerminalTypeToString(FTerminalType::Key(Type));
	switch (Type.ContainerType)
	{
	case EPinContainerType::Array:
		// The trailing s makes the plural, so an integer array reads "Array of Integers" and an
		// array of actors "Array of Actor Object References".
		return FText::FromString(FString::Printf(TEXT("Array of %ss"), *Terminal));
	case EPinContainerType::Set:
		return FText::FromString(FString::Printf(TEXT("Set of %ss"), *Terminal));
	case EPinContainerType::Map:
		// A map names both halves: the key comes from the pin's own type and the value from
		// PinValueType, giving for example "Map of Names to Integers".
		return FText::FromString(FString::Printf(TEXT("Map of %ss to %ss"), *Terminal, *TerminalTypeToString(FTerminalType::Value(Type))));
	default:
		return FText::FromString(Terminal);
	}
}

bool UEdGraphSchema_K2::CanUserKismetAccessVariable(const FProperty* Property, const UClass* InClass, EDelegateFilterMode FilterMode)
{
	// The stand-in's classes hide no categories, so no variable is hidden from InClass by its category.
	const bool bIsDelegate = Property->IsA<FMulticastDelegateProperty>();
	const bool bIsAccessible = Property->HasAllPropertyFlags(CPF_BlueprintVisible);
	const bool bIsAssignableOrCallable = Property->HasAnyPropertyFlags(CPF_BlueprintAssignable | CPF_BlueprintCallable);
	// Ordinary variables need CPF_BlueprintVisible, while dispatchers are judged by whether they
	// can be assigned or called. The filter then removes one of the two groups, or neither in a
	// mode that names none.
	const bool bPassesDelegateFilter =
		(bIsAccessible && !bIsDelegate && FilterMode != MustBeDelegate) || (bIsAssignableOrCallable && bIsDelegate && FilterMode != CannotBeDelegate);
	// Function parameters are properties too, so they are excluded explicitly.
	return !Property->HasAnyPropertyFlags(CPF_Parm) && bPassesDelegateFilter;
}

bool UEdGraphSchema_K2::ConvertPropertyToPinType(const FProperty* Property, FEdGraphPinType& TypeOut) const
{
	if (!Property)
	{
		return false;
	}
	// Clears what a reused TypeOut held from an earlier property. When the function returns false
	// the type may be partly filled, so callers must not use it then.
	TypeOut.ResetToDefaults();
	const FProperty* Terminal = Property;
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		TypeOut.ContainerType = EPinContainerType::Array;
		Terminal = Array->Inner;
	}
	else if (const FSetProperty* Set = CastField<FSetProperty>(Property))
	{
		TypeOut.ContainerType = EPinContainerType::Set;
		Terminal = Set->ElementProp;
	}
	else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
	{
		TypeOut.ContainerType = EPinContainerType::Map;
		// The key takes the place of the pin's own type, and the value goes into PinValueType, the
		// layout FTerminalType::Key and FTerminalType::Value read back.
		Terminal = Map->KeyProp;
		FName ValueCategory;
		FName ValueSubCategory;
		UObject* ValueObject = nullptr;
		// Locals are used because the value type keeps its object in a member of another type than
		// the raw pointer that TerminalTypeOf fills.
		if (!TerminalTypeOf(Map->ValueProp, ValueCategory, ValueSubCategory, ValueObject))
		{
			return false;
		}
		TypeOut.PinValueType.TerminalCategory = ValueCategory;
		TypeOut.PinValueType.TerminalSubCategory = ValueSubCategory;
		TypeOut.PinValueType.TerminalSubCategoryObject = ValueObject;
		TypeOut.PinValueType.bTerminalIsUObjectWrapper = Map->ValueProp->HasAllPropertyFlags(CPF_UObjectWrapper);
	}
	UObject* SubCategoryObject = nullptr;
	if (!TerminalTypeOf(Terminal, TypeOut.PinCategory, TypeOut.PinSubCategory, SubCategoryObject))
	{
		// An unsupported element type makes the whole container unsupported, not just its element.
		return false;
	}
	TypeOut.PinSubCategoryObject = SubCategoryObject;
	// A delegate pin names its signature function, which a bound function or event must match.
	if (const FDelegateProperty* Delegate = CastField<FDelegateProperty>(Terminal))
	{
		// The category says only that the pin is a delegate; without this reference, delegates of
		// different signatures would have equal pin types.
		FMemberReference::FillSimpleMemberReference<UFunction>(Delegate->SignatureFunction, TypeOut.PinSubCategoryMemberReference);
	}
	else if (const FMulticastDelegateProperty* Multicast = CastField<FMulticastDelegateProperty>(Terminal))
	{
		FMemberReference::FillSimpleMemberReference<UFunction>(Multicast->SignatureFunction, TypeOut.PinSubCategoryMemberReference);
	}
	// Both flags are required: a plain output parameter has only CPF_OutParm and becomes an output
	// pin, not a reference. These two marks are read from the outer property, since they describe
	// the parameter and not its elements.
	TypeOut.bIsReference = Property->HasAllPropertyFlags(CPF_OutParm | CPF_ReferenceParm);
	TypeOut.bIsConst = Property->HasAnyPropertyFlags(CPF_ConstParm);
	// A container's element (a map's key) carries the wrapper mark, as the header tool sets it.
	TypeOut.bIsUObjectWrapper = Terminal->HasAllPropertyFlags(CPF_UObjectWrapper);
	TypeOut.bIsWeakPointer = CastField<FWeakObjectProperty>(Terminal) != nullptr;
	// A parameter its function's CustomStructureParam, SetParam, MapParam, ArrayParm or ArrayTypeDependentParams
	// metadata names takes any type: its declared type is a placeholder (a map's values too).
	const UFunction* Function = Property->GetOwner<UFunction>();
	// Comes last so that it replaces the declared type found above. The container is kept, so an
	// ArrayParm parameter ends up as an array of wildcards, which still needs an array on the
	// other end.
	if (UK2Node_CallFunction::IsStructureWildcardProperty(Function, Property->GetFName()) || UK2Node_CallFunction::IsWildcardProperty(Function, Property)
		|| UK2Node_CallArrayFunction::IsWildcardProperty(Function, Property) || UE::BlueprintGraph::IsArrayDependentParam(Function, Property->GetFName()))
	{
		TypeOut.PinCategory = PC_Wildcard;
		TypeOut.PinSubCategory = NAME_None;
		TypeOut.PinSubCategoryObject = nullptr;
		if (TypeOut.IsMap())
		{
			TypeOut.PinValueType.TerminalCategory = PC_Wildcard;
		}
	}
	return true;
}

void UEdGraphSchema_K2::CreateFunctionGraphTerminators(UEdGraph& Graph, UClass* Class) const
{
	// RF_Transactional lets the node's later changes be recorded for undo; the result node below
	// gets the same flag.
	UK2Node_FunctionEntry* Entry = NewObject<UK2Node_FunctionEntry>(&Graph, UK2Node_FunctionEntry::StaticClass(), NAME_None, RF_Transactional);
	// The class the function is declared by (an override's parent class, an interface); none for a function of the
	// Blueprint's own, whose pins are all the user's.
	FGuid GraphGuid;
	UBlueprint::GetFunctionGuidFromClassByFieldName(Class, Graph.GetFName(), GraphGuid);
	// The graph has the same name as its function, so the graph's name also serves as the member
	// name here and in the lookup of the declaration below.
	Entry->FunctionReference.SetExternalMember(Graph.GetFName(), Class, GraphGuid);
	Entry->CreateNewGuid();
	Graph.AddNode(Entry, false, false);
	Entry->AllocateDefaultPins();

	// A function of the Blueprint's own starts with its entry alone; its result node comes with its first output. One
	// that implements a declared function takes the declaration's modifiers, and a result node when it has outputs.
	// (The engine also calls the parent's version of an overridden callable function; nothing here makes such a graph.)
	const UFunction* Implemented = Class ? Class->FindFunctionByName(Graph.GetFName()) : nullptr;
	if (!Implemented)
	{
		return;
	}
	// The flags are masked, so native, event or access flags of the declaration do not pass to the
	// Blueprint's function.
	Entry->AddExtraFlags(Implemented->FunctionFlags & (FUNC_Const | FUNC_Static | FUNC_BlueprintPure));
	bool bHasOutParam = false;
	// Parameters come first in a function's property list, so the loop may end at the first
	// property that is not one.
	for (TFieldIterator<FProperty> It(Implemented); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		// The return value also carries CPF_OutParm, so a function that merely returns something
		// gets a result node too. By-reference inputs carry the flag as well.
		bHasOutParam = bHasOutParam || It->HasAnyPropertyFlags(CPF_OutParm);
	}
	if (!bHasOutParam)
	{
		return;
	}
	UK2Node_FunctionResult* Result = NewObject<UK2Node_FunctionResult>(&Graph, UK2Node_FunctionResult::StaticClass(), NAME_None, RF_Transactional);
	// Result and entry must refer to the same function, since each gets its side of the pins from
	// that signature.
	Result->FunctionReference = Entry->FunctionReference;
	Result->CreateNewGuid();
	// Leaves a gap of 256 units between the entry's right edge and the result: with an entry at 0
	// and a width of 150, the result goes to 406.
	Result->NodePosX = Entry->NodePosX + Entry->NodeWidth + 256;
	Result->NodePosY = Entry->NodePosY;
	Graph.AddNode(Result, false, false);
	Result->AllocateDefaultPins();
	UEdGraphPin* Then = Entry->FindPin(PN_Then, EGPD_Output);
	UEdGraphPin* Execute = Result->FindPin(PN_Execute, EGPD_Input);
	// The pins exist only after both AllocateDefaultPins calls, and the link is made only if both
	// were created. With it the new function already runs from entry to result.
	if (Then && Execute)
	{
		Then->MakeLinkTo(Execute);
	}
}

void UEdGraphSchema_K2::AddExtraFunctionFlags(const UEdGraph* CurrentGraph, int32 ExtraFlags) const
{
	for (UEdGraphNode* Node : CurrentGraph->Nodes)
	{
		// A graph without an entry node is left unchanged. The flags are added to those the entry
		// has; none are removed.
		if (UK2Node_FunctionEntry* Entry = Cast<UK2Node_FunctionEntry>(Node))
		{
			Entry->AddExtraFlags(ExtraFlags);
		}
	}
}

EGraphType UEdGraphSchema_K2::GetGraphType(const UEdGraph* TestEdGraph) const
{
	if (TestEdGraph)
	{
		// Climbs to the Blueprint, through the graphs that hold a nested graph (a collapsed graph's node's graph).
		const UEdGraph* GraphToTest = TestEdGraph;
		// For a collapsed graph, the climb passes the nested graph, then its node, which sets
		// GraphToTest to null, then the outer graph, which sets it again. On reaching the
		// Blueprint, GraphToTest is the top-level graph that the Blueprint's lists contain.
		for (const UObject* TestOuter = TestEdGraph; TestOuter; TestOuter = TestOuter->GetOuter())
		{
			if (const UBlueprint* Blueprint = Cast<UBlueprint>(TestOuter))
			{
				// In a macro library the Blueprint type is enough, so a graph there counts as a
				// macro even when it is not in the MacroGraphs list.
				if (Blueprint->BlueprintType == BPTYPE_MacroLibrary || Blueprint->MacroGraphs.Contains(GraphToTest))
				{
					return GT_Macro;
				}
				if (Blueprint->UbergraphPages.Contains(GraphToTest))
				{
					return GT_Ubergraph;
				}
				if (Blueprint->FunctionGraphs.Contains(GraphToTest))
				{
					return GT_Function;
				}
			}
			else
			{
				GraphToTest = Cast<UEdGraph>(TestOuter);
			}
		}
	}
	// Answers for a null graph and for one that no Blueprint lists, such as a graph still being
	// made.
	return Super::GetGraphType(TestEdGraph);
}

namespace
{
	/** The name a substitute for EventNode starts from: a generic one while pasting, else after what the event implements. */
	FString SubstituteEventBaseName(const UK2Node_Event* EventNode, const UK2Node_CustomEvent* Substitute, const FObjectInstancingGraph* InstanceGraph)
	{
		if (InstanceGraph)
		{
			return TEXT("CustomEvent");
		}
		if (const UK2Node_ActorBoundEvent* ActorBound = Cast<UK2Node_ActorBoundEvent>(EventNode))
		{
			// Combines the delegate and its source, such as OnDestroyed_Door, so that handlers of
			// one delegate on different actors start from different names.
			return ActorBound->DelegatePropertyName.ToString() + TEXT("_") + (ActorBound->EventOwner ? ActorBound->EventOwner->GetName() : FString(TEXT("None")));
		}
		if (const UK2Node_ComponentBoundEvent* ComponentBound = Cast<UK2Node_ComponentBoundEvent>(EventNode))
		{
			return ComponentBound->DelegatePropertyName.ToString() + TEXT("_") + ComponentBound->ComponentPropertyName.ToString();
		}
		if (EventNode->CustomFunctionName != NAME_None)
		{
			return EventNode->CustomFunctionName.ToString();
		}
		if (EventNode->bOverrideFunction)
		{
			return EventNode->EventReference.GetMemberName().ToString();
		}
		// Last resort, taken from the substitute's object name: K2Node_Event_3 gives Event_3.
		return Substitute->GetName().Replace(TEXT("K2Node_"), TEXT(""), ESearchCase::CaseSensitive);
	}

	/** BaseName, else BaseName_1, BaseName_2... the first that NamesInUse lacks. */
	FName UniqueSubstituteEventName(const FString& BaseName, const TSet<FName>& NamesInUse)
	{
		FName Name(*BaseName);
		// With Jump and Jump_1 in use, the loop tries Jump_1 and then stops at Jump_2. Names
		// compare without regard to case, so jump also blocks Jump.
		for (int32 Suffix = 1; NamesInUse.Contains(Name); ++Suffix)
		{
			Name = FName(*FString::Printf(TEXT("%s_%d"), *BaseName, Suffix));
		}
		return Name;
	}

	/**
	 * Hands EventNode's pins (and user-defined pins) over to Substitute, links and all, leaving EventNode none to break
	 * when it is destroyed. The parameters of an event that was not a custom event become user-defined pins.
	 */
	void MoveEventPinsToSubstitute(UK2Node_Event* EventNode, UK2Node_CustomEvent* Substitute)
	{
		// The arrays hold pointers, so the same pin objects change hands and their links stay
		// intact. The event's arrays must be emptied afterwards, or destroying it would break the
		// links of pins it no longer owns.
		Substitute->Pins = EventNode->Pins;
		Substitute->UserDefinedPins = EventNode->UserDefinedPins;
		EventNode->Pins.Empty();
		EventNode->UserDefinedPins.Empty();
		const bool bWasCustomEvent = EventNode->IsA<UK2Node_CustomEvent>();
		for (UEdGraphPin* Pin : Substitute->Pins)
		{
			check(Pin);
			// Each pin still points to the old event, and code that starts from a linked pin would
			// reach that node without this.
			Pin->SetOwningNode(Substitute);
			// The parameters of a custom event came over in its user-defined pins, and the
			// execution and delegate pins are part of the node itself, not parameters.
			if (bWasCustomEvent || UEdGraphSchema_K2::IsExecPin(*Pin) || Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Delegate)
			{
				continue;
			}
			// Compares name and type so that a parameter that is already listed is not added
			// twice.
			const bool bListed = Substitute->UserDefinedPins.ContainsByPredicate(
				[Pin](const TSharedPtr<FUserPinInfo>& Info) { return Info->PinName == Pin->PinName && Info->PinType == Pin->PinType; });
			if (!bListed)
			{
				TSharedPtr<FUserPinInfo> Info = MakeShared<FUserPinInfo>();
				Info->PinName = Pin->PinName;
				Info->PinType = Pin->PinType;
				Substitute->UserDefinedPins.Add(Info);
			}
		}
	}
}

UEdGraphNode* UEdGraphSchema_K2::CreateSubstituteNode(UEdGraphNode* Node, const UEdGraph* Graph, FObjectInstancingGraph* InstanceGraph, TSet<FName>& InOutExtraNames) const
{
	// An event that may not go in takes the form of a custom event, under a name of its own.
	UK2Node_Event* EventNode = Cast<UK2Node_Event>(Node);
	if (!EventNode)
	{
		return Super::CreateSubstituteNode(Node, Graph, InstanceGraph, InOutExtraNames);
	}
	Graph = Graph ? Graph : Node->GetGraph();
	// Events live in event graphs only.
	if (GetGraphType(Graph) != GT_Ubergraph)
	{
		// Null means that there is no substitute, so the event is left out of function, macro and
		// other graphs.
		return nullptr;
	}
	UBlueprint* Blueprint = Graph ? FBlueprintEditorUtils::FindBlueprintForGraph(Graph) : nullptr;
	// The names in use are collected from the Blueprint's class; without a skeleton class no
	// unique name can be worked out, so the base class decides.
	if (!Blueprint || !Blueprint->SkeletonGeneratedClass)
	{
		return Super::CreateSubstituteNode(Node, Graph, InstanceGraph, InOutExtraNames);
	}
	// InOutExtraNames holds names given to earlier substitutes in the same operation, which the
	// Blueprint's own lists may not contain yet.
	TSet<FName> NamesInUse = InOutExtraNames;
	FBlueprintEditorUtils::GetFunctionNameList(Blueprint, NamesInUse);
	FBlueprintEditorUtils::GetClassVariableList(Blueprint, NamesInUse);

	// The substitute takes the event's object name; the event steps aside under another.
	const FName ObjectName = EventNode->GetFName();
	// Two objects under one outer cannot share a name, so the event must give up its own before
	// NewObject uses it. Passing no name lets the engine pick a free one.
	EventNode->Rename(nullptr, nullptr, REN_DontCreateRedirectors);
	UK2Node_CustomEvent* Substitute = NewObject<UK2Node_CustomEvent>(EventNode->GetOuter(), ObjectName, EventNode->GetFlags(), nullptr, true, InstanceGraph);
	Substitute->bIsEditable = true;
	Substitute->NodePosX = EventNode->NodePosX;
	Substitute->NodePosY = EventNode->NodePosY;
	// Keeping the guid lets whatever identifies the node by it find the substitute in the event's
	// place.
	Substitute->NodeGuid = EventNode->NodeGuid;
	Substitute->CustomFunctionName = UniqueSubstituteEventName(SubstituteEventBaseName(EventNode, Substitute, InstanceGraph), NamesInUse);
	// Reserves the name for the next call: pasting two such events gives CustomEvent and then
	// CustomEvent_1, if neither is in use.
	InOutExtraNames.Add(Substitute->CustomFunctionName);
	// Comes after the name is chosen and leaves EventNode without pins; the caller is then left
	// with the old event to dispose of.
	MoveEventPinsToSubstitute(EventNode, Substitute);
	return Substitute;
}

bool UEdGraphSchema_K2::DoesGraphSupportImpureFunctions(const UEdGraph* InGraph) const
{
	// Animation graphs evaluate a pose and have no execution wires, so nodes that need one are not
	// offered there.
	return GetGraphType(InGraph) != GT_Animation;
}

bool UEdGraphSchema_K2::IsStaticFunctionGraph(const UEdGraph* TestEdGraph) const
{
	check(TestEdGraph);
	const UBlueprint* Blueprint = TestEdGraph->GetTypedOuter<UBlueprint>();
	// Functions of a library have no instance to run on, so the Blueprint's type answers before
	// any entry node is looked at.
	if (Blueprint && Blueprint->BlueprintType == BPTYPE_FunctionLibrary)
	{
		return true;
	}
	// A function graph is static when its entry says so.
	for (const UEdGraphNode* Node : TestEdGraph->Nodes)
	{
		if (const UK2Node_FunctionEntry* Entry = Cast<UK2Node_FunctionEntry>(Node))
		{
			// The first entry node decides. A graph without one, such as an event graph, is
			// reported as not static.
			return (Entry->GetExtraFlags() & FUNC_Static) != 0;
		}
	}
	return false;
}

void UEdGraphSchema_K2::MarkFunctionEntryAsEditable(const UEdGraph* CurrentGraph, bool bNewEditable) const
{
	for (UEdGraphNode* Node : CurrentGraph->Nodes)
	{
		// Tests for the shared base class and not for the entry class, so other nodes with
		// user-defined pins in the graph are switched along with the entry.
		if (UK2Node_EditablePinBase* Editable = Cast<UK2Node_EditablePinBase>(Node))
		{
			Editable->bIsEditable = bNewEditable;
		}
	}
}

void UEdGraphSchema_K2::CreateMacroGraphTerminators(UEdGraph& Graph, UClass* Class) const
{
	UK2Node_Tunnel* Entry = NewObject<UK2Node_Tunnel>(&Graph, UK2Node_Tunnel::StaticClass(), NAME_None, RF_Transactional);
	// Set before the pins are allocated. The entry brings the macro's inputs into the graph, so
	// seen from inside they are outputs; the exit below is the reverse and takes inputs.
	Entry->bCanHaveOutputs = true;
	Entry->CreateNewGuid();
	Graph.AddNode(Entry, false, false);
	Entry->AllocateDefaultPins();

	UK2Node_Tunnel* Exit = NewObject<UK2Node_Tunnel>(&Graph, UK2Node_Tunnel::StaticClass(), NAME_None, RF_Transactional);
	Exit->bCanHaveInputs = true;
	Exit->CreateNewGuid();
	// Moves the exit to the right of the entry, which stays at the origin, so that the two do not
	// overlap.
	Exit->NodePosX = 400;
	Graph.AddNode(Exit, false, false);
	Exit->AllocateDefaultPins();
}

#undef LOCTEXT_NAMESPACE
