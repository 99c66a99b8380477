/*
 * Stores a reference to a class member or a graph in a form that can be saved, and turns member
 * references back into live functions and properties. A member reference takes one of three
 * shapes: self (bSelfContext, looked up in the class the caller passes), external (MemberParent
 * holds a class or a package) or local (MemberScope names a function). The setters choose the
 * shape, and the resolvers test for it before they look up MemberName. Some const methods write to
 * the reference as well, either to reshape it or to keep what a lookup found.
 */
#include "Engine/MemberReference.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FMemberReference, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("MemberParent"), &FMemberReference::MemberParent);
	AddNativeProperty(Struct, TEXT("MemberScope"), &FMemberReference::MemberScope);
	AddNativeProperty(Struct, TEXT("MemberName"), &FMemberReference::MemberName);
	AddNativeProperty(Struct, TEXT("MemberGuid"), &FMemberReference::MemberGuid);
	AddNativeProperty(Struct, TEXT("bSelfContext"), &FMemberReference::bSelfContext);
	AddNativeProperty(Struct, TEXT("bWasDeprecated"), &FMemberReference::bWasDeprecated);
})

IMPLEMENT_INTRINSIC_STRUCT(FGraphReference, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("MacroGraph"), &FGraphReference::MacroGraph);
	AddNativeProperty(Struct, TEXT("GraphBlueprint"), &FGraphReference::GraphBlueprint);
	AddNativeProperty(Struct, TEXT("GraphGuid"), &FGraphReference::GraphGuid);
})

UClass* FMemberReference::GetMemberParentClass() const
{
	// MemberParent can also hold a package, as SetGlobalField shows. The cast then gives null, and
	// ResolveFunction goes on to its package lookup.
	return Cast<UClass>(MemberParent.Get());
}

UClass* FMemberReference::GetMemberParentClass(UClass* SelfScope) const
{
	// A self reference ignores MemberParent, so it gives null when the caller has no SelfScope to
	// offer.
	return bSelfContext ? SelfScope : GetMemberParentClass();
}

void FMemberReference::SetGlobalField(FName InFieldName, UPackage* InParentPackage)
{
	MemberName = InFieldName;
	MemberParent = InParentPackage;
	MemberScope.Empty();
	bSelfContext = false;
	bWasDeprecated = false;
}

// The id is left as it was: only the form that is given one sets it.
void FMemberReference::SetSelfMember(FName InMemberName)
{
	MemberParent = nullptr;
	MemberName = InMemberName;
	MemberScope.Empty();
	bSelfContext = true;
	bWasDeprecated = false;
}

void FMemberReference::SetSelfMember(FName InMemberName, const FGuid& InMemberGuid)
{
	SetSelfMember(InMemberName);
	// The short form does not touch the id, so it is stored here.
	MemberGuid = InMemberGuid;
}

void FMemberReference::SetExternalMember(FName InMemberName, UClass* InMemberParentClass, const FGuid& InMemberGuid)
{
	// The editor keeps the class that owns the member for good: a Blueprint's generated class, not its skeleton.
	MemberParent = InMemberParentClass ? InMemberParentClass->GetAuthoritativeClass() : nullptr;
	MemberName = InMemberName;
	MemberGuid = InMemberGuid;
	MemberScope.Empty();
	bSelfContext = false;
	bWasDeprecated = false;
}

// MemberParent is not written, because ResolveMemberProperty looks for a local variable's function
// in SelfScope and does not read the parent on that path.
void FMemberReference::SetLocalMember(FName InMemberName, FString InScopeName, const FGuid InMemberGuid)
{
	MemberName = InMemberName;
	MemberScope = InScopeName;
	MemberGuid = InMemberGuid;
	bSelfContext = false;
}

// Local scope is tested first, then self or the parent class. With no class to search the result
// is null, and MemberGuid and bWasDeprecated keep their earlier values.
FProperty* FMemberReference::ResolveMemberProperty(UClass* SelfScope, const bool bAlwaysFollowRedirects, FFieldClass* FieldClass) const
{
	// The stand-in keeps no field redirects, so there is nothing to follow.
	FProperty* ReturnField = nullptr;
	if (IsLocalScope())
	{
		// A local variable is a property of the function its graph compiles to.
		const UFunction* MemberScopeFunction = SelfScope ? SelfScope->FindFunctionByName(FName(*MemberScope)) : nullptr;
		ReturnField = MemberScopeFunction ? MemberScopeFunction->FindPropertyByName(MemberName) : nullptr;
	}
	else if (UClass* TargetScope = bSelfContext ? SelfScope : GetMemberParentClass())
	{
		ReturnField = TargetScope->FindPropertyByName(MemberName);
		if (ReturnField)
		{
			// The id is looked up under the name just found, before the type check below, so this
			// happens even when FieldClass then rejects the property.
			UBlueprint::GetGuidFromClassByFieldName<FProperty>(TargetScope, MemberName, MemberGuid);
		}
	}
	// A property of the wrong type counts as not found, so callers can cast the result to the type
	// they asked for.
	if (ReturnField && !ReturnField->GetClass()->IsChildOf(FieldClass))
	{
		ReturnField = nullptr;
	}
	if (ReturnField)
	{
		// Deprecation can come from the property flag or from metadata, and either one is enough.
		bWasDeprecated = ReturnField->HasAnyPropertyFlags(CPF_Deprecated) || ReturnField->HasMetaData(TEXT("DeprecatedProperty"));
	}
	return ReturnField;
}

void FMemberReference::SetGivenSelfScope(const FName InMemberName, const FGuid InMemberGuid, TSubclassOf<class UObject> InMemberParentClass, TSubclassOf<class UObject> SelfScope) const
{
	MemberName = InMemberName;
	MemberGuid = InMemberGuid;
	MemberParent = InMemberParentClass ? InMemberParentClass->GetAuthoritativeClass() : nullptr;
	MemberScope.Empty();
	// A member of the Blueprint's own class is reached through self from its skeleton as from its generated class.
	bSelfContext = SelfScope && InMemberParentClass
		&& (SelfScope->IsChildOf(InMemberParentClass) || SelfScope->ClassGeneratedBy == InMemberParentClass->ClassGeneratedBy);
	bWasDeprecated = false;
	if (bSelfContext)
	{
		// A self reference is resolved against whatever class is passed later. For example, with a
		// SelfScope that derives from the member's class, the parent is dropped and the lookup
		// starts at SelfScope.
		MemberParent = nullptr;
	}
}

void FMemberReference::SetExternalDelegateMember(FName InMemberName)
{
	// With no parent class, ResolveFunction has to find the delegate signature by its name.
	SetExternalMember(InMemberName, nullptr);
	MemberScope.Empty();
	bWasDeprecated = false;
}

UFunction* FMemberReference::ResolveFunction(UClass* SelfScope) const
{
	if (UClass* Owner = GetMemberParentClass(SelfScope))
	{
		return Owner->FindFunctionByName(MemberName);
	}
	if (bSelfContext)
	{
		// A self reference without a class stops here, so it cannot pick up a function of the same
		// name from the wide search below.
		return nullptr;
	}
	if (UPackage* Package = GetMemberParentPackage())
	{
		return FindObject<UFunction>(Package, *MemberName.ToString());
	}
	// The search over all loaded objects is limited to names with the delegate signature suffix,
	// since a plain function name could match an unrelated class.
	UFunction* Signature = MemberName.ToString().EndsWith(HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX) ? FindFirstObject<UFunction>(*MemberName.ToString()) : nullptr;
	if (Signature)
	{
		// The package is kept, so the next call finds the signature through the package branch
		// without another wide search.
		MemberParent = Signature->GetOutermost();
	}
	return Signature;
}

UField* FMemberReference::ResolveSimpleMemberReferenceToField(const FSimpleMemberReference& Reference, UClass* SelfScope)
{
	if (Reference.MemberName.IsNone())
	{
		return nullptr;
	}
	// An unset parent means the member belongs to SelfScope. If that is null too, the result is
	// null.
	UObject* Parent = Reference.MemberParent.Get() ? Reference.MemberParent.Get() : SelfScope;
	if (UClass* Class = Cast<UClass>(Parent))
	{
		// Under a class only functions are found; under another parent, such as a package, a field
		// of another kind can match as well.
		return Class->FindFunctionByName(Reference.MemberName);
	}
	return Parent ? FindObject<UField>(Parent, *Reference.MemberName.ToString()) : nullptr;
}

void FGraphReference::SetGraph(UEdGraph* InGraph)
{
	MacroGraph = InGraph;
	// The owning Blueprint is found by walking up the graph's outers. A null graph clears all
	// three fields.
	GraphBlueprint = InGraph ? InGraph->GetTypedOuter<UBlueprint>() : nullptr;
	GraphGuid = InGraph ? InGraph->GraphGuid : FGuid();
}
