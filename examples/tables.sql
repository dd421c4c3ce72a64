/*
  Tables of the example sales database, each described by a help comment
  that names it.
*/
-- ##TBLD dbo.Customers ^^ The customers who order, one row each.
CREATE TABLE dbo.Customers (
    CustomerId   int          NOT NULL PRIMARY KEY,
    Name         nvarchar(80) NOT NULL,
    Region       char(2)      NULL
)
GO

-- ##TBLD dbo.Orders ^^ Every order placed, with its value and the day it was placed.
CREATE TABLE dbo.Orders (
    OrderId     int      NOT NULL PRIMARY KEY,
    CustomerId  int      NOT NULL REFERENCES dbo.Customers (CustomerId),
    OrderedOn   datetime NOT NULL,
    Amount      money    NOT NULL
)
GO
