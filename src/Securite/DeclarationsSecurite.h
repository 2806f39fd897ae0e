#pragma once
// What the console declares at start-up for the delegations of its servers: the classes of the delegation
// settings that may arrive serialised (their instanciators attached to their meta-information), and the
// descriptions of the delegations that a server lists.

void DeclarerMetaInfoParametresDelegation();
