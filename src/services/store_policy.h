#pragma once

class LocalStore;

// What of the sign-in data may reach the local store's file: the token stays
// in memory, and the fiscal secrets are cut out of every saved company record.
class StorePolicy
{
public:
    // The default container with the policy in force.
    static LocalStore &store();
    static void install(LocalStore &store);
};
