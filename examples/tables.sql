/*
  Tables of the example sales database. Their pages, and the help markup
  that describes them, come with the table pages.
*/
CREATE TABLE dbo.Customers (
    CustomerId   int          NOT NULL PRIMARY KEY,
    Name         nvarchar(80) NOT NULL,
    Region       char(2)      NULL
)
GO

CREATE TABLE dbo.Orders (
    OrderId     int      NOT NULL PRIMARY KEY,
    CustomerId  int      NOT NULL REFERENCES dbo.Customers (CustomerId),
    OrderedOn   datetime NOT NULL,
    Amount      money    NOT NULL
)
GO
