// The single-node actions of an edit batch: pin defaults, node deletion, node properties, optional anim pins.

#include "GraphTools/OrlixAIEditGraphBatch.h"

#include "AnimGraphNode_Base.h"
#include "Containers/UnrealString.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraphSchema_K2.h"
#include "HAL/UnrealMemory.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "OrlixAIErrorCodes.h"
#include "Server/OrlixAIRequestLimits.h"
#include "OrlixAIFiniteNumbers.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	FString NodeEditPropertyPathHint()
	{
		return FString::Printf(TEXT("Use %s to see the node's serialized property names. The runtime struct is usually named 'Node' (or 'BlendNode' on ")
								   TEXT("TwoWayBlend); address fields inside it as 'Node.FieldName'."),
			OrlixAIToolHints::ExportT3D.Get());
	}

	// Pins whose default is an object reference and not text. Soft object and soft class pins are
	// not among them, so SetPinDefault handles their values as plain text.
	bool NodeEditIsObjectLikePin(const UEdGraphPin& Pin)
	{
		const FName Category = Pin.PinType.PinCategory;
		return Category == UEdGraphSchema_K2::PC_Object || Category == UEdGraphSchema_K2::PC_Class || Category == UEdGraphSchema_K2::PC_Interface;
	}

	/** The property's value as text, compared with itself so that structures write every member. */
	FString NodeEditExportProperty(const FProperty& Property, const void* Value, UEdGraphNode* Node)
	{
		FString Text;
		Property.ExportTextItem_Direct(Text, Value, Value, Node, PPF_None);
		return Text;
	}

	/**
	 * Imports Text into the property through a scratch copy, so that a value that fails part way (a structure whose
	 * later member does not parse) leaves the property as it was. The import's complaints go to OutErrors.
	 */
	bool NodeEditImportProperty(const FProperty& Property, void* Value, const FString& Text, UEdGraphNode* Node, FStringOutputDevice& OutErrors)
	{
		// Raw memory holds no value yet: InitializeValue has to build one before anything is
		// copied in, and DestroyValue has to run before the memory is freed, whether the import
		// worked or not. The size is at least 1, so the allocation is never for zero bytes.
		void* Scratch = FMemory::Malloc(FMath::Max(Property.GetSize(), 1), Property.GetMinAlignment());
		Property.InitializeValue(Scratch);
		// Starting from the current value lets a text that names only some members keep the
		// others: with (X=1,Y=2) in the property, "(X=5)" gives (X=5,Y=2).
		Property.CopyCompleteValue(Scratch, Value);
		// Both signs of failure count: a null return, and a complaint written although the parser
		// went on. OutErrors must therefore come in empty, or an older message would refuse a good
		// value.
		const bool bImported = Property.ImportText_Direct(*Text, Scratch, Node, PPF_None, &OutErrors) != nullptr && OutErrors.IsEmpty();
		if (bImported)
		{
			Property.CopyCompleteValue(Value, Scratch);
		}
		Property.DestroyValue(Scratch);
		FMemory::Free(Scratch);
		return bImported;
	}

	/** What the details panel lets a user change: an editable property that is not shown read-only. */
	bool NodeEditIsEditable(const FProperty& Property)
	{
		return Property.HasAnyPropertyFlags(CPF_Edit) && !Property.HasAnyPropertyFlags(CPF_EditConst);
	}

	/**
	 * Follows a dotted path from the node through structure members. Returns the last member and where its value
	 * lives, or null with the reason in OutError (empty when the path held no name). OutNotEditable is the first
	 * property of the path the details panel does not offer for editing (a member counts only inside an editable
	 * structure), or null when the whole path is editable.
	 */
	FProperty* NodeEditResolvePropertyPath(UEdGraphNode& Node, const FString& Path, void*& OutValue, const FProperty*& OutNotEditable, FString& OutError)
	{
		OutNotEditable = nullptr;
		TArray<FString> Names;
		// Empty parts are dropped, so "Node..Alpha" reads as "Node.Alpha", and a path of dots
		// alone gives no names.
		Path.ParseIntoArray(Names, TEXT("."), true);
		const UStruct* Struct = Node.GetClass();
		// Struct says where the next name is looked up and Container where that structure's data
		// starts; the two must advance together. For "Node.Alpha", "Node" is found in the node's
		// class, then Container moves to that member's address and Struct to its type, where
		// "Alpha" is found.
		void* Container = &Node;
		for (int32 Index = 0; Index < Names.Num(); ++Index)
		{
			// A find-only name: text naming no known name finds nothing and adds no name.
			const FName Name(*Names[Index], FNAME_Find);
			FProperty* Property = Name.IsNone() ? nullptr : Struct->FindPropertyByName(Name);
			if (!Property)
			{
				OutError = FString::Printf(TEXT("Property '%s' not found on %s"), *Names[Index], Index == 0 ? *Node.GetClass()->GetName() : *Names[Index - 1]);
				return nullptr;
			}
			// The walk goes on after a member that is not editable, so a misspelt later name is
			// still reported as not found. Only the first such member is kept, and the caller
			// decides what to do with it.
			if (!OutNotEditable && !NodeEditIsEditable(*Property))
			{
				OutNotEditable = Property;
			}
			if (Index == Names.Num() - 1)
			{
				OutValue = Property->ContainerPtrToValuePtr<void>(Container);
				return Property;
			}
			// Only structures held inline can be entered. Arrays and object references end the
			// walk here, so the address returned always lies within the node's own memory.
			const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
			if (!StructProperty)
			{
				OutError = FString::Printf(TEXT("Property '%s' is not a struct; cannot descend into '%s'"), *Names[Index], *Names[Index + 1]);
				return nullptr;
			}
			Container = StructProperty->ContainerPtrToValuePtr<void>(Container);
			Struct = StructProperty->Struct;
		}
		// Reached only when the path held no name; OutError is still empty, which tells the caller
		// to word the message itself.
		return nullptr;
	}
}

// Finds the input pin, checks the value in the form its type needs (text, object or string), and
// only then writes it through the matching schema setter. A refusal at any step comes before the
// pin is touched.
bool OrlixAINodeEditActions::SetPinDefault(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString NodeName = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("node"));
	const FString PinName = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("pin"));
	const FString Value = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("value"));
	UEdGraphNode* Node = Batch.FindNode(NodeName);
	if (!Node)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::NodeNotFound, FString::Printf(TEXT("Node not found: %s"), *NodeName), {OrlixAIToolHints::NodeNames()});
	}
	UEdGraphPin* Pin = FOrlixAIEditGraphBatch::FindPin(Node, PinName, EGPD_Input);
	if (!Pin)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::PinNotFound, FString::Printf(TEXT("Pin not found: %s.%s (input)"), *NodeName, *PinName),
			{OrlixAIToolHints::PinNames()});
	}
	// Null when the graph's schema does not derive from the K2 schema. The value is then neither
	// checked by a schema nor set through one.
	const UEdGraphSchema_K2* Schema = Cast<UEdGraphSchema_K2>(Batch.Graph->GetSchema());
	const bool bObjectLike = NodeEditIsObjectLikePin(*Pin);
	const bool bText = Pin->PinType.PinCategory == UEdGraphSchema_K2::PC_Text;

	FString Error;
	UObject* Object = nullptr;
	// An empty value and "None" in any case both leave Object null with no error, which clears the
	// reference further down.
	if (bObjectLike && !Value.IsEmpty() && !Value.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		// The reply names a path that does not load; the log need not.
		Object = StaticLoadObject(UObject::StaticClass(), nullptr, *Value, nullptr, LOAD_NoWarn | LOAD_Quiet);
		if (!Object)
		{
			Error = FString::Printf(TEXT("Object not found: '%s' (expected a full object path, or 'None' to clear)"), *OrlixAIRequestLimits::Quote(Value));
		}
	}
	// A failed load has already filled Error, so the schema is not asked and the message about the
	// path survives. In each branch the value travels in one of the three arguments, and the other
	// two stay empty.
	if (Error.IsEmpty() && Schema)
	{
		if (bText)
		{
			Error = Schema->IsPinDefaultValid(Pin, FString(), nullptr, FText::FromString(Value));
		}
		else if (bObjectLike)
		{
			Error = Schema->IsPinDefaultValid(Pin, FString(), Object, FText::GetEmpty());
		}
		else
		{
			Error = Schema->IsPinDefaultValid(Pin, Value, nullptr, FText::GetEmpty());
		}
	}
	if (!Error.IsEmpty())
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::InvalidDefault, FString::Printf(TEXT("Invalid default for %s.%s: %s"), *NodeName, *PinName, *Error),
			{FString::Printf(TEXT("Pin type is '%s' \u2014 format the value to match. Struct pins use parenthesized literals, e.g. LinearColor: (R=1.000000,G=0.000000,B=0.000000,A=1.000000)"),
				*Pin->PinType.PinCategory.ToString())});
	}

	// Modify comes before the write so that undo records the old default. The previous value is
	// read here for the same reason: afterwards it is gone.
	Pin->Modify();
	const FString Previous = Pin->GetDefaultAsString();
	if (!Schema)
	{
		// With no schema to convert it, the text goes into the pin's string default as it stands,
		// whatever the pin's type.
		Pin->DefaultValue = Value;
	}
	else if (bText)
	{
		Schema->TrySetDefaultText(*Pin, FText::FromString(Value), true);
	}
	else if (bObjectLike)
	{
		Schema->TrySetDefaultObject(*Pin, Object, true);
	}
	else
	{
		Schema->TrySetDefaultValue(*Pin, Value, true);
	}
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("previous_value"), OrlixAIRequestLimits::Quote(Previous));
	// Read back from the pin, not copied from the request, so the reply shows what the pin holds
	// after the setter ran.
	Result.SetStringField(TEXT("new_value"), OrlixAIRequestLimits::Quote(Pin->GetDefaultAsString()));
	return true;
}

// Removes one node from the Blueprint and from the batch's name map. The permission check comes
// first, so a refused node stays in both.
bool OrlixAINodeEditActions::DeleteNode(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString NodeName = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("node"));
	UEdGraphNode* Node = Batch.FindNode(NodeName);
	if (!Node)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::NodeNotFound, FString::Printf(TEXT("Node not found: %s"), *NodeName), {OrlixAIToolHints::NodeNames()});
	}
	// The editor keeps some nodes for good (a function's entry, an animation graph's output pose).
	if (!Node->CanUserDeleteNode())
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::DeleteFailed,
			FString::Printf(TEXT("Node '%s' (%s) cannot be deleted: the editor does not let users delete it"), *NodeName, *Node->GetClass()->GetName()));
	}
	FBlueprintEditorUtils::RemoveNode(Batch.Blueprint, Node, false);
	// The map would otherwise still hold the removed node under this name for later operations of
	// the batch.
	Batch.NodesByName.Remove(NodeName);
	Result.SetBoolField(TEXT("success"), true);
	return true;
}

// Resolves the path to an address inside the node, refuses what is not editable or not finite,
// then imports the text and rebuilds the node. The property keeps its old value on every refusal.
bool OrlixAINodeEditActions::SetNodeProperty(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString NodeName = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("node"));
	const FString PropertyPath = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("property"));
	const FString Value = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("value"));
	UEdGraphNode* Node = Batch.FindNode(NodeName);
	if (!Node)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::NodeNotFound, FString::Printf(TEXT("Node not found: %s"), *NodeName));
	}
	if (PropertyPath.IsEmpty())
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::MissingField, TEXT("'property' is required for set_node_property"));
	}
	void* PropertyValue = nullptr;
	const FProperty* NotEditable = nullptr;
	FString PathError;
	// PropertyValue points into the node itself, not into an array or another object. That is why
	// it can be read again after ReconstructNode, which rebuilds pins but does not move the node.
	const FProperty* Property = NodeEditResolvePropertyPath(*Node, PropertyPath, PropertyValue, NotEditable, PathError);
	if (!Property)
	{
		// PathError is empty only for a path without names, such as "."; the general message then
		// stands in for it.
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::PropertyNotFound,
			PathError.IsEmpty() ? FString::Printf(TEXT("Property path '%s' did not resolve"), *PropertyPath) : PathError, {NodeEditPropertyPathHint()});
	}
	// What the editor keeps to itself (a state machine's graph, a node's links to its sub-objects) would leave the
	// node broken; only what its details panel offers is set.
	if (NotEditable)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::InvalidPropertyValue,
			FString::Printf(TEXT("Could not set %s.%s = '%s': '%s' is not editable (the node's details panel does not offer it)"), *NodeName, *PropertyPath, *OrlixAIRequestLimits::Quote(Value),
				*NotEditable->GetName()));
	}

	// The check works on the text and comes before Modify and the import, so a non-finite number
	// never gets into the node.
	if (!OrlixAIFiniteNumbers::IsImportedTextFinite(*Property, Value, Node))
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::InvalidPropertyValue,
			FString::Printf(TEXT("Could not set %s.%s = '%s': %s"), *NodeName, *PropertyPath, *OrlixAIRequestLimits::Quote(Value), *OrlixAIFiniteNumbers::NonFiniteMessage(PropertyPath)));
	}
	Node->Modify();
	// Exported before the import, which overwrites the value in place.
	const FString Previous = NodeEditExportProperty(*Property, PropertyValue, Node);
	// A fresh, empty device for each call, as NodeEditImportProperty takes any text in it for a
	// failure.
	FStringOutputDevice ImportErrors;
	if (!NodeEditImportProperty(*Property, PropertyValue, Value, Node, ImportErrors))
	{
		// The import can fail without saying why, and the reply then needs a reason of its own.
		const FString Reason = ImportErrors.IsEmpty() ? FString(TEXT("value did not parse for this property type")) : FString(ImportErrors);
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::InvalidPropertyValue,
			FString::Printf(TEXT("Could not set %s.%s = '%s': %s"), *NodeName, *PropertyPath, *OrlixAIRequestLimits::Quote(Value), *Reason));
	}
	// The pins follow the node's properties.
	Node->ReconstructNode();
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("property"), PropertyPath);
	Result.SetStringField(TEXT("previous_value"), OrlixAIRequestLimits::Quote(Previous));
	// Exported after the rebuild, so a change that ReconstructNode makes to the property shows in
	// the reply.
	Result.SetStringField(TEXT("new_value"), OrlixAIRequestLimits::Quote(NodeEditExportProperty(*Property, PropertyValue, Node)));
	return true;
}

// Shows or hides the optional pin of an animation node's property by setting the flag in
// ShowPinForProperties and rebuilding the node. The property has to be listed there already; no
// entry is added.
bool OrlixAINodeEditActions::SetPinVisibility(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString NodeName = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("node"));
	const FString PropertyName = FOrlixAIEditGraphBatch::ReadText(Operation, TEXT("property"));
	bool bVisible = true;
	// A missing or unreadable "visible" means show, so the caller needs the field only to hide a
	// pin.
	if (!Operation.TryGetBoolField(TEXT("visible"), bVisible))
	{
		bVisible = true;
	}
	UEdGraphNode* Node = Batch.FindNode(NodeName);
	if (!Node)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::NodeNotFound, FString::Printf(TEXT("Node not found: %s"), *NodeName));
	}
	UAnimGraphNode_Base* AnimNode = Cast<UAnimGraphNode_Base>(Node);
	if (!AnimNode)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::NotAnAnimNode,
			FString::Printf(TEXT("set_pin_visibility only applies to animation nodes; '%s' is a %s"), *NodeName, *Node->GetClass()->GetName()));
	}
	if (PropertyName.IsEmpty())
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::MissingField, TEXT("'property' is required for set_pin_visibility"));
	}
	// Names are gathered during the search itself. The loop stops at a match, so the list is
	// complete exactly when nothing matched, which is the one case that prints it.
	TArray<FString> Available;
	int32 EntryIndex = INDEX_NONE;
	for (int32 Index = 0; Index < AnimNode->ShowPinForProperties.Num(); ++Index)
	{
		const FString EntryName = AnimNode->ShowPinForProperties[Index].PropertyName.ToString();
		Available.Add(EntryName);
		if (EntryName.Equals(PropertyName, ESearchCase::IgnoreCase))
		{
			EntryIndex = Index;
			break;
		}
	}
	if (EntryIndex == INDEX_NONE)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::PropertyNotFound,
			FString::Printf(TEXT("No toggleable pin property '%s' on '%s'. Available: %s"), *PropertyName, *NodeName,
				Available.IsEmpty() ? TEXT("(none)") : *FString::Join(Available, TEXT(", "))));
	}
	const FOptionalPinFromProperty& Entry = AnimNode->ShowPinForProperties[EntryIndex];
	// A fixed pin is refused only if the request would change it. Asking to show a fixed pin that
	// is already shown goes on and succeeds.
	if (!Entry.bCanToggleVisibility && Entry.bShowPin != bVisible)
	{
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::PinNotToggleable, FString::Printf(TEXT("Pin '%s' on '%s' cannot toggle visibility"), *PropertyName, *NodeName));
	}
	// Must come before the flag changes, so that undo brings back the old visibility.
	AnimNode->Modify();
	AnimNode->ShowPinForProperties[EntryIndex].bShowPin = bVisible;
	// The pin comes or goes at once, so later operations of the batch see it.
	AnimNode->ReconstructNode();
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("property"), PropertyName);
	Result.SetBoolField(TEXT("visible"), bVisible);
	return true;
}
