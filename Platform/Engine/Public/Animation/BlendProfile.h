#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "UObject/ScriptInterface.h"

/** Per-bone scales of a blend's time or weight, made on a skeleton; anim nodes name one to shape their blends. */
class UBlendProfile : public UObject
{
	DECLARE_CLASS_INTRINSIC(UBlendProfile, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UBlendProfile() = default;
};

/** The class object of the interface of objects that make a blend profile of their own data. */
class UBlendProfileProviderInterface : public UInterface
{
	DECLARE_CLASS_INTRINSIC(UBlendProfileProviderInterface, UInterface, CLASS_Abstract | CLASS_Interface | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlendProfileProviderInterface() = default;
};

/** Implemented by objects that make a blend profile of their own data. */
class IBlendProfileProviderInterface
{
public:
	using UClassType = UBlendProfileProviderInterface;

	virtual ~IBlendProfileProviderInterface() = default;
	virtual void ConstructBlendProfile(const TObjectPtr<UBlendProfile> OutBlendProfile) const = 0;
};

/** A blend profile of a skeleton, or one a provider object makes. */
struct FBlendProfileInterfaceWrapper
{
	ENGINE_API static UScriptStruct* StaticStruct();

	const TObjectPtr<UBlendProfile> GetBlendProfile() const { return BlendProfile; }
	TObjectPtr<UObject> GetCustomProviderObject() const { return BlendProfileProvider.GetObject(); }
	bool UsesSkeletonBlendProfile() const { return BlendProfileProvider.GetObject() == nullptr; }
	/** Takes a skeleton's blend profile, letting go of any provider. */
	ENGINE_API void SetSkeletonBlendProfile(TObjectPtr<UBlendProfile> InBlendProfile);

	bool operator==(const FBlendProfileInterfaceWrapper&) const = default;

private:
	bool bIsSkeletonBlendProfile = true;
	TScriptInterface<IBlendProfileProviderInterface> BlendProfileProvider;
	TObjectPtr<UBlendProfile> BlendProfile;
};
