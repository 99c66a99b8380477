/*
 * Registers the reflection data of the actor, component and movement classes, then defines how
 * these objects find their world and which components a character starts with. The world is found
 * through ownership and not through a stored pointer: a component looks for the actor around it,
 * the actor looks for the world around itself, and an animation instance asks its outer. Class
 * default objects of actors and animation instances are kept out of that search and report no
 * world. The ACharacter constructor fills the same members that its registration exposes as
 * properties.
 */
#include "Camera/CameraComponent.h"
#include "Components/ActorComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/MeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Components/ShapeComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SkinnedMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/MaterialInterface.h"
#include "Animation/AnimInstance.h"
#include "Engine/CollisionProfile.h"
#include "Engine/SkinnedAsset.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/MovementComponent.h"
#include "GameFramework/NavMovementComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/SpringArmComponent.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The names and numbers are written out by hand, so a change to the C++ enum has to be repeated
// here or reflection will show the wrong entry for a value.
IMPLEMENT_INTRINSIC_ENUM(EComponentMobility::Type, TEXT("/Script/Engine"), "EComponentMobility", UEnum::ECppForm::Namespaced,
	{{TEXT("Static"), 0}, {TEXT("Stationary"), 1}, {TEXT("Movable"), 2}})
IMPLEMENT_INTRINSIC_ENUM(EAnimationMode::Type, TEXT("/Script/Engine"), "EAnimationMode", UEnum::ECppForm::Namespaced,
	{{TEXT("AnimationBlueprint"), 0, TEXT("DisplayName=Use Animation Blueprint")},
		{TEXT("AnimationSingleNode"), 1, TEXT("DisplayName=Use Animation Asset")},
		{TEXT("AnimationCustomMode"), 2, TEXT("DisplayName=Use Custom Mode")}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UActorComponent, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(USceneComponent, UActorComponent, {
	constexpr EPropertyFlags Visible = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Class, TEXT("RelativeLocation"), &USceneComponent::RelativeLocation, Visible);
	AddNativeProperty(Class, TEXT("RelativeRotation"), &USceneComponent::RelativeRotation, Visible);
	AddNativeProperty(Class, TEXT("RelativeScale3D"), &USceneComponent::RelativeScale3D, Visible);
	AddNativeProperty(Class, TEXT("bVisible"), &USceneComponent::bVisible, Visible);
	AddNativeProperty(Class, TEXT("bHiddenInGame"), &USceneComponent::bHiddenInGame, Visible);
	AddNativeProperty(Class, TEXT("Mobility"), &USceneComponent::Mobility, Visible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UPrimitiveComponent, USceneComponent, {
	AddNativeProperty(Class, TEXT("BodyInstance"), &UPrimitiveComponent::BodyInstance, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UShapeComponent, UPrimitiveComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UCapsuleComponent, UShapeComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMeshComponent, UPrimitiveComponent, {
	AddNativeProperty(Class, TEXT("OverrideMaterials"), &UMeshComponent::OverrideMaterials, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UStaticMeshComponent, UMeshComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(USkinnedMeshComponent, UMeshComponent, {
	AddNativeProperty(Class, TEXT("SkinnedAsset"), &USkinnedMeshComponent::SkinnedAsset, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(USkeletalMeshComponent, USkinnedMeshComponent, {
	AddNativeProperty(Class, TEXT("AnimationMode"), &USkeletalMeshComponent::AnimationMode, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("AnimClass"), &USkeletalMeshComponent::AnimClass, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("AnimationData"), &USkeletalMeshComponent::AnimationData, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UCameraComponent, USceneComponent, {
	AddNativeProperty(Class, TEXT("PostProcessSettings"), &UCameraComponent::PostProcessSettings, CPF_Edit | CPF_BlueprintVisible);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(USpringArmComponent, USceneComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMovementComponent, UActorComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UNavMovementComponent, UMovementComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UPawnMovementComponent, UNavMovementComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UCharacterMovementComponent, UPawnMovementComponent, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(AActor, UObject, {
	AddNativeProperty(Class, TEXT("RootComponent"), &AActor::RootComponent, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_InstancedReference | CPF_ExportObject);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(APawn, AActor, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(ACharacter, APawn, {
	// Default subobjects: each object makes its own in its constructor, so copies between objects skip them.
	constexpr EPropertyFlags Component = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_EditConst | CPF_InstancedReference | CPF_ExportObject;
	AddNativeProperty(Class, TEXT("Mesh"), &ACharacter::Mesh, Component);
	AddNativeProperty(Class, TEXT("CharacterMovement"), &ACharacter::CharacterMovement, Component);
	AddNativeProperty(Class, TEXT("CapsuleComponent"), &ACharacter::CapsuleComponent, Component);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintFunctionLibrary, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimInstance, UObject, {})

AActor* UActorComponent::GetOwner() const
{
	// Climbs the chain of outers and returns the nearest actor, not just the direct outer. A
	// component made inside another component of an actor therefore still gets that actor; one
	// with no actor above it gets null.
	return GetTypedOuter<AActor>();
}

UWorld* UActorComponent::GetWorld_Uncached() const
{
	// GetOwner gives null for a component outside any actor, so the pointer is tested before its
	// flags are read.
	const AActor* Owner = GetOwner();
	// An actor that is a class default object is a template and stands in no world, so it is not
	// asked; the search then goes on to the fallback below.
	UWorld* World = Owner && !Owner->HasAnyFlags(RF_ClassDefaultObject) ? Owner->GetWorld() : nullptr;
	// Fallback for a component that sits directly in a world with no actor between them. Only the
	// direct outer is tested, and Cast turns a null or an outer of another type into null, so
	// callers must expect a null world.
	return World ? World : Cast<UWorld>(GetOuter());
}

// The search climbs through whatever lies between, so an actor inside a level inside a world gets
// that world. An actor with no world above it gets null.
UWorld* AActor::GetWorld() const
{
	// The stand-in keeps no levels: a placed or spawned actor is inside its world.
	return HasAnyFlags(RF_ClassDefaultObject) ? nullptr : GetTypedOuter<UWorld>();
}

// The outer is tested before it is used, because an instance without one has nobody to ask.
// Otherwise the outer's own GetWorld decides, and its null is passed on.
UWorld* UAnimInstance::GetWorld() const
{
	// An instance runs inside the mesh component that made it; a class default object runs nowhere.
	return HasAnyFlags(RF_ClassDefaultObject) || !GetOuter() ? nullptr : GetOuter()->GetWorld();
}

// These names identify the default subobjects inside a character, and data saved for a subobject
// is matched by name, so changing one cuts existing assets off from their component. They differ
// from the property names: the property "Mesh" holds the subobject "CharacterMesh0".
const FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
const FName ACharacter::MeshComponentName(TEXT("CharacterMesh0"));
const FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));
// Unlike the three names above, this one selects a collision profile and names no subobject.
const FName ACharacter::CollisionProfileName(TEXT("CharacterMesh"));

ACharacter::ACharacter()
{
	// CreateDefaultSubobject may only be called while the object is being constructed, and each
	// name must be unique within the character. The constructor also runs for the class default
	// object, so that one has its own three components too.
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	// The capsule has to exist before it can become the root, which gives the actor its transform.
	RootComponent = CapsuleComponent;
	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(MeshComponentName);
	// Both profiles are set by name once the components exist: the capsule takes the shared pawn
	// profile, the mesh the one named by CollisionProfileName.
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	Mesh->SetCollisionProfileName(CollisionProfileName);
}
