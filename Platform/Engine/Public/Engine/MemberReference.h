#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "Misc/Guid.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Package.h"

/**
 * A reference from a graph node to a member (a function or a variable): the class that holds it, or the
 * Blueprint's own class ("self"), and its name.
 */
struct FMemberReference
{
	ENGINE_API static UScriptStruct* StaticStruct();

protected:
	mutable TObjectPtr<UObject> MemberParent;
	mutable FString MemberScope;
	mutable FName MemberName;
	mutable FGuid MemberGuid;
	mutable bool bSelfContext = false;
	mutable bool bWasDeprecated = false;

public:
	FName GetMemberName() const { return MemberName; }
	/** Renames the member, keeping where it is looked up (a graph's rename). */
	void SetMemberName(FName NewName) { MemberName = NewName; }
	FGuid GetMemberGuid() const { return MemberGuid; }
	bool IsSelfContext() const { return bSelfContext; }
	/** The package the member's parent is in: the parent itself for a global field (a delegate signature outside any class). */
	UPackage* GetMemberParentPackage() const
	{
		if (UPackage* ParentAsPackage = Cast<UPackage>(MemberParent))
		{
			return ParentAsPackage;
		}
		return MemberParent ? MemberParent->GetOutermost() : nullptr;
	}
	/** The function a local variable or parameter belongs to; empty for a member of a class. */
	FString GetMemberScopeName() const { return MemberScope; }
	/** Whether both name the same member the same way (scope, owner, name and id). */
	bool IsSameReference(const FMemberReference& InReference) const
	{
		return bSelfContext == InReference.bSelfContext && MemberParent == InReference.MemberParent && MemberName == InReference.MemberName
			&& MemberGuid == InReference.MemberGuid && MemberScope == InReference.MemberScope;
	}
	/** The class that holds the member, or null for a self member. */
	ENGINE_API UClass* GetMemberParentClass() const;
	/** The class that holds the member; SelfScope for a self member. */
	ENGINE_API UClass* GetMemberParentClass(UClass* SelfScope) const;
	/** Points at a field declared outside any class, a member of its package. */
	ENGINE_API void SetGlobalField(FName InFieldName, UPackage* InParentPackage);
	ENGINE_API void SetSelfMember(FName InMemberName);
	ENGINE_API void SetSelfMember(FName InMemberName, const FGuid& InMemberGuid);
	ENGINE_API void SetExternalMember(FName InMemberName, UClass* InMemberParentClass, const FGuid& InMemberGuid = FGuid());
	/** Points at a local variable of the function named InScopeName (a property of that function in the class). */
	ENGINE_API void SetLocalMember(FName InMemberName, FString InScopeName, const FGuid InMemberGuid);
	/** Whether the member is a local variable of a function. */
	bool IsLocalScope() const { return !MemberScope.IsEmpty(); }
	/** Points at a delegate signature by name alone, not through self: the first look-up finds its owner and keeps it. */
	ENGINE_API void SetExternalDelegateMember(FName InMemberName);
	/**
	 * Points at a field of OwnerClass (by default the class that declares it), through self when
	 * bIsConsideredSelfContext, with the id a Blueprint of that class's hierarchy gave the member.
	 */
	template<class TFieldType>
	void SetFromField(const typename TFieldType::BaseFieldClass* InField, const bool bIsConsideredSelfContext, UClass* OwnerClass = nullptr)
	{
		if (!OwnerClass)
		{
			OwnerClass = InField->GetOwnerClass();
		}
		MemberParent = OwnerClass;
		if (bIsConsideredSelfContext)
		{
			MemberParent = nullptr;
		}
		else if (MemberParent == nullptr && InField->GetName().EndsWith(HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX))
		{
			MemberParent = InField->GetOutermost();
		}
		MemberName = InField->GetFName();
		bSelfContext = bIsConsideredSelfContext;
		bWasDeprecated = false;
		if (UClass* ParentAsClass = GetMemberParentClass())
		{
			MemberParent = ParentAsClass->GetAuthoritativeClass();
		}
		MemberGuid.Invalidate();
		if (OwnerClass != nullptr)
		{
			UBlueprint::GetGuidFromClassByFieldName<TFieldType>(OwnerClass, InField->GetFName(), MemberGuid);
		}
	}

	/** Points at a field, through self when SelfScope is or derives from the class that declares it. */
	template<class TFieldType>
	void SetFromField(const typename TFieldType::BaseFieldClass* InField, UClass* SelfScope)
	{
		UClass* OwnerClass = InField->GetOwnerClass();
		FGuid FieldGuid;
		if (OwnerClass != nullptr)
		{
			UBlueprint::GetGuidFromClassByFieldName<TFieldType>(OwnerClass, InField->GetFName(), FieldGuid);
		}
		SetGivenSelfScope(InField->GetFName(), FieldGuid, OwnerClass, SelfScope);
	}
	/**
	 * The function the reference names, searched from SelfScope for a self member, in its package for a global one.
	 * A delegate signature named without an owner is searched by name, and its package kept as the owner.
	 */
	ENGINE_API class UFunction* ResolveFunction(UClass* SelfScope) const;
	/**
	 * The property the reference names, or null: a local variable in its function of SelfScope, else a member of its
	 * owner (SelfScope for a self member). A property found gives the reference the id its Blueprint gave it.
	 */
	template<class TFieldType>
	TFieldType* ResolveMember(UClass* SelfScope = nullptr, const bool bAlwaysFollowRedirects = false) const
	{
		return static_cast<TFieldType*>(ResolveMemberProperty(SelfScope, bAlwaysFollowRedirects, TFieldType::StaticClass()));
	}
	/** ResolveMember in the Blueprint's skeleton class, the one its editing keeps up to date. */
	template<class TFieldType>
	TFieldType* ResolveMember(UBlueprint* SelfScope)
	{
		return ResolveMember<TFieldType>(SelfScope->SkeletonGeneratedClass);
	}

	/**
	 * Points a simple reference at a field as a reference from outside names it: the authoritative class of its
	 * owner (a Blueprint's generated class, also for a field of its skeleton class) or the package of a global
	 * delegate type, its name, and the id the Blueprint gave the member.
	 */
	template <class TFieldType>
	static void FillSimpleMemberReference(const TFieldType* InField, FSimpleMemberReference& OutReference)
	{
		OutReference.Reset();
		if (InField)
		{
			FMemberReference TempMemberReference;
			TempMemberReference.SetFromField<TFieldType>(InField, false);
			OutReference.MemberName = TempMemberReference.MemberName;
			OutReference.MemberParent = TempMemberReference.MemberParent;
			OutReference.MemberGuid = TempMemberReference.MemberGuid;
		}
	}
	/** The field a simple reference names, or null; a reference without an owner is searched in SelfScope. */
	template <class TFieldType>
	static TFieldType* ResolveSimpleMemberReference(const struct FSimpleMemberReference& Reference, UClass* SelfScope = nullptr)
	{
		return Cast<TFieldType>(ResolveSimpleMemberReferenceToField(Reference, SelfScope));
	}

private:
	ENGINE_API static UField* ResolveSimpleMemberReferenceToField(const struct FSimpleMemberReference& Reference, UClass* SelfScope);

protected:
	ENGINE_API FProperty* ResolveMemberProperty(UClass* SelfScope, const bool bAlwaysFollowRedirects, FFieldClass* FieldClass) const;
	ENGINE_API void SetGivenSelfScope(const FName InMemberName, const FGuid InMemberGuid, TSubclassOf<class UObject> InMemberParentClass, TSubclassOf<class UObject> SelfScope) const;

public:

	bool operator==(const FMemberReference& Other) const
	{
		return MemberParent == Other.MemberParent && MemberName == Other.MemberName && bSelfContext == Other.bSelfContext;
	}
};

/** A reference from a macro instance to a macro graph and the Blueprint that holds it. */
struct ENGINE_API FGraphReference
{
	static UScriptStruct* StaticStruct();

	TObjectPtr<class UEdGraph> MacroGraph;
	TObjectPtr<class UBlueprint> GraphBlueprint;
	FGuid GraphGuid;

	void SetGraph(class UEdGraph* InGraph);
	class UEdGraph* GetGraph() const { return MacroGraph; }
	class UBlueprint* GetBlueprint() const { return GraphBlueprint; }
	bool operator==(const FGraphReference& Other) const { return MacroGraph == Other.MacroGraph && GraphBlueprint == Other.GraphBlueprint; }
};
