// Registration of every script class of the game (filled in as the classes arrive).
