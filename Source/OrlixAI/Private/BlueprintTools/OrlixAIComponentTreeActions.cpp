// manage_components: adding, removing and moving the nodes of a Blueprint's construction script.

#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "BlueprintTools/OrlixAIComponentActions.h"
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "Components/ActorComponent.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "OrlixAIErrorCodes.h"

namespace OrlixAIComponentActions
{
	using OrlixAIBlueprintBatch::Fail;
	using OrlixAIBlueprintBatch::ReadString;
	using OrlixAIBlueprintBatch::Succeed;

	/** Packages whose component classes a short name may name ("/Script/<Package>.U<Name>"), after the engine's own. */
	static const TCHAR* const ComponentClassPackages[] = {TEXT("UMG"), TEXT("Niagara"), TEXT("Paper2D"), TEXT("AIModule")};

	// Tries the candidates in order and returns the first that names a class already in memory.
	// Nothing is loaded here, so a Blueprint class that is not loaded yet gives null. The order
	// sets precedence: an Engine class wins over the same name in another package.
	static UClass* FindComponentClass(const FString& ClassText)
	{
		TArray<FString> Candidates = {FString::Printf(TEXT("/Script/Engine.U%s"), *ClassText), FString::Printf(TEXT("/Script/Engine.%s"), *ClassText)};
		for (const TCHAR* Package : ComponentClassPackages)
		{
			Candidates.Add(FString::Printf(TEXT("/Script/%s.U%s"), Package, *ClassText));
		}
		// A slash marks the text as a path already, so it is also tried unchanged, after the
		// prefixed forms. A short name is never tried bare.
		if (ClassText.Contains(TEXT("/")))
		{
			Candidates.Add(ClassText);
		}
		for (const FString& Candidate : Candidates)
		{
			// With a null outer the candidate must carry its own package, which is why each short
			// name gets a "/Script/" prefix above.
			if (UClass* Class = FindObject<UClass>(nullptr, *Candidate))
			{
				return Class;
			}
		}
		return nullptr;
	}

	/** Whether Candidate is Node or lies anywhere below it. */
	static bool IsNodeOrDescendant(const USCS_Node* Node, const USCS_Node* Candidate)
	{
		// The node counts as part of its own subtree, so one call refuses both a move under itself
		// and a move under a descendant.
		if (Node == Candidate)
		{
			return true;
		}
		// Depth-first search. With A over B over C, asking whether C lies below A recurses into B
		// and then matches at C. The recursion ends only because the nodes form a tree, which
		// ReparentComponent preserves. Null entries in the child list are skipped.
		for (const USCS_Node* Child : Node->ChildNodes)
		{
			if (Child && IsNodeOrDescendant(Child, Candidate))
			{
				return true;
			}
		}
		return false;
	}

	// Returns false when the component was added and true when the operation was refused. Every
	// check on class, parent and name comes before CreateNode, so a refused request leaves no node
	// behind.
	bool AddComponent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString ClassText = ReadString(Operation, TEXT("class"));
		const FString Name = ReadString(Operation, TEXT("name"));
		const FString ParentName = ReadString(Operation, TEXT("parent"));
		if (ClassText.IsEmpty())
		{
			return Fail(Result, OrlixAIErrorCodes::MissingField, TEXT("'class' field is required for add_component"));
		}
		UClass* ComponentClass = FindComponentClass(ClassText);
		if (!ComponentClass)
		{
			return Fail(Result, TEXT("COMPONENT_CLASS_NOT_FOUND"), FString::Printf(TEXT("Component class not found: %s"), *ClassText),
				{TEXT("Use short names like 'StaticMeshComponent', 'BoxCollision', 'PointLightComponent', or full path '/Script/Engine.UStaticMeshComponent'")});
		}
		// The lookup accepts any class. "Actor", for example, resolves to /Script/Engine.Actor and
		// is turned away here.
		if (!ComponentClass->IsChildOf(UActorComponent::StaticClass()))
		{
			return Fail(Result, TEXT("NOT_A_COMPONENT_CLASS"), FString::Printf(TEXT("Class '%s' is not a component class (must inherit from UActorComponent)"), *ClassText));
		}
		USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript;
		// Found before the node is made: a node's template holds its name even when the node is never added.
		USCS_Node* Parent = ParentName.IsEmpty() ? nullptr : FindSCSNodeByName(Script, ParentName);
		if (!ParentName.IsEmpty() && !Parent)
		{
			return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Parent component not found: %s"), *ParentName));
		}
		// A name the validator refuses never becomes a member; an abstract class has no template to give the node.
		if (!Name.IsEmpty() && OrlixAIBlueprintBatch::FailOnRefusedMemberName(Result, Blueprint, Name, TEXT("component name"), OrlixAIErrorCodes::InvalidName))
		{
			return true;
		}
		// With NAME_None the engine derives a variable name from the class, so the final name is
		// known only from the node itself.
		USCS_Node* Node = ComponentClass->HasAnyClassFlags(CLASS_Abstract) ? nullptr : Script->CreateNode(ComponentClass, Name.IsEmpty() ? NAME_None : FName(*Name));
		if (!Node || !Node->ComponentTemplate)
		{
			return Fail(Result, TEXT("CREATE_FAILED"), FString::Printf(TEXT("Failed to create SCS node for class '%s'"), *ClassText));
		}
		// Creating a node does not place it in the tree. It is attached under the parent, with
		// true also entering it in the script's list of all nodes, or it becomes a root.
		if (Parent)
		{
			Parent->AddChildNode(Node, true);
		}
		else
		{
			Script->AddNode(Node);
		}
		// Uses the node's own variable name rather than the requested one, which may be empty.
		OrlixAIBlueprintBatch::NoteMemberAdded(Blueprint, Node->GetVariableName());
		Succeed(Result);
		Result.SetStringField(TEXT("component"), Node->GetVariableName().ToString());
		Result.SetStringField(TEXT("class"), ComponentClass->GetName());
		return false;
	}

	bool RemoveComponent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, OrlixAIErrorCodes::MissingField, TEXT("'name' field is required for remove_component"));
		}
		USCS_Node* Node = FindSCSNodeByName(Blueprint->SimpleConstructionScript, Name);
		if (!Node)
		{
			return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
		}
		// Only the named node goes. Its children stay in the script and move up in the hierarchy.
		Blueprint->SimpleConstructionScript->RemoveNodeAndPromoteChildren(Node);
		Succeed(Result);
		Result.SetStringField(TEXT("component"), Name);
		return false;
	}

	// Finds both nodes, refuses a cycle, detaches the node and attaches it again, in that order.
	// Its subtree moves with it.
	bool ReparentComponent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		const FString NewParentName = ReadString(Operation, TEXT("new_parent"));
		if (Name.IsEmpty())
		{
			return Fail(Result, OrlixAIErrorCodes::MissingField, TEXT("'name' field is required for reparent_component"));
		}
		USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript;
		USCS_Node* Node = FindSCSNodeByName(Script, Name);
		if (!Node)
		{
			return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("Component not found: %s"), *Name));
		}
		// Null has two meanings here: no new parent was asked for, or the name was not found. They
		// are told apart only after the node has been re-added as a root.
		USCS_Node* NewParent = NewParentName.IsEmpty() ? nullptr : FindSCSNodeByName(Script, NewParentName);
		// Checked before anything is detached: the script stays a tree.
		if (NewParent && IsNodeOrDescendant(Node, NewParent))
		{
			return Fail(Result, TEXT("INVALID_PARENT"), FString::Printf(TEXT("Cannot move '%s' under itself or one of its own children"), *Name));
		}
		// A node without a parent is a root and needs the other removal call. The false keeps a
		// child registered in the list of all nodes while it is detached.
		if (USCS_Node* OldParent = Script->FindParentNode(Node))
		{
			OldParent->RemoveChildNode(Node, false);
		}
		else
		{
			// False skips the scene-root validation, so no default root is put in while the node
			// is between places.
			Script->RemoveNode(Node, false);
		}
		if (NewParent)
		{
			// Taking a root out of the tree also took it and its children out of the list of all nodes.
			NewParent->AddChildNode(Node, true);
		}
		else
		{
			// Also reached when the new parent was not found. The node must go back into the
			// script before the failure is reported, or it would be lost; a former child therefore
			// ends up as a root even though the operation fails.
			Script->AddNode(Node);
			if (!NewParentName.IsEmpty())
			{
				return Fail(Result, TEXT("COMPONENT_NOT_FOUND"), FString::Printf(TEXT("New parent component not found: %s (node re-added as root)"), *NewParentName));
			}
		}
		Succeed(Result);
		Result.SetStringField(TEXT("component"), Name);
		Result.SetStringField(TEXT("new_parent"), NewParentName.IsEmpty() ? FString(TEXT("(root)")) : NewParentName);
		return false;
	}
}
