#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

/** A pawn that walks: a capsule root, a skeletal mesh and character movement, made by its constructor. */
class ACharacter : public APawn
{
	DECLARE_CLASS_INTRINSIC(ACharacter, APawn, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API ACharacter();

	ENGINE_API static const FName CapsuleComponentName;
	ENGINE_API static const FName MeshComponentName;
	ENGINE_API static const FName CharacterMovementComponentName;
	/** The collision profile of the mesh. */
	static const FName CollisionProfileName;

private:
	TObjectPtr<UCapsuleComponent> CapsuleComponent;
	TObjectPtr<USkeletalMeshComponent> Mesh;
	TObjectPtr<UCharacterMovementComponent> CharacterMovement;

public:
	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	USkeletalMeshComponent* GetMesh() const { return Mesh; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
};
