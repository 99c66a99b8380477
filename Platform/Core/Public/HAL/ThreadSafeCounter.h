/*
 * Wraps one atomic integer so that threads can count together without a lock, each operation being
 * a single atomic step.
 */
#pragma once

#include "CoreTypes.h"
#include <atomic>

// Increment and Decrement return the new value; Add, Subtract and Set return the old one.
template <typename IntegerType>
class TThreadSafeCounter
{
public:
	TThreadSafeCounter(IntegerType InValue = 0) : Counter(InValue) {}
	// Takes a snapshot of the other's value; the two counters then count apart.
	TThreadSafeCounter(const TThreadSafeCounter& Other) : Counter(Other.GetValue()) {}
	TThreadSafeCounter& operator=(const TThreadSafeCounter& Other) = delete;

	IntegerType Increment() { return ++Counter; }
	// When two threads each decrement a counter at 2, exactly one gets 0.
	IntegerType Decrement() { return --Counter; }
	IntegerType Add(IntegerType Amount) { return Counter.fetch_add(Amount); }
	IntegerType Subtract(IntegerType Amount) { return Counter.fetch_sub(Amount); }
	IntegerType Set(IntegerType Value) { return Counter.exchange(Value); }
	IntegerType Reset() { return Counter.exchange(0); }
	IntegerType GetValue() const { return Counter.load(); }

private:
	std::atomic<IntegerType> Counter;
};

using FThreadSafeCounter = TThreadSafeCounter<int32>;
